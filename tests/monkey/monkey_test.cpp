// The seeded random player over the real application, one game per seed. The defaults keep the
// run short enough for every build; longer runs are asked for by the environment:
//   QV_MONKEY_SEED=<n>        replays that one seed (what a failure prints)
//   QV_MONKEY_SEEDS=<count>   how many seeds, from QV_MONKEY_FIRST_SEED (1)
//   QV_MONKEY_ACTIONS=<n>     actions per seed
//   QV_MONKEY_CHECK_EVERY=<n> actions between the full checks
//   QV_MONKEY_VERBOSE=1       every action on stderr as it is played
//   QV_MONKEY_WIDE=1          in a landscape window instead of the phone's portrait one

#include "monkey/monkey_player.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int DEFAULT_SEEDS = 9;
constexpr int DEFAULT_ACTIONS = 300;
constexpr int DEFAULT_CHECK_EVERY = 25;

qint64 env_number(const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

std::vector<std::uint64_t> seeds() {
    if (qEnvironmentVariableIsSet("QV_MONKEY_SEED"))
        return {std::uint64_t(env_number("QV_MONKEY_SEED", 1))};
    const qint64 first = env_number("QV_MONKEY_FIRST_SEED", 1);
    const qint64 count = std::max<qint64>(1, env_number("QV_MONKEY_SEEDS", DEFAULT_SEEDS));
    std::vector<std::uint64_t> list;
    for (qint64 i = 0; i < count; ++i) list.push_back(std::uint64_t(first + i));
    return list;
}

class Monkey : public ::testing::TestWithParam<std::uint64_t> {};

}  // namespace

TEST_P(Monkey, PlaysWithoutCrashDeadEndLogErrorFailedSaveOrLossyLoad) {
    const int actions = int(env_number("QV_MONKEY_ACTIONS", DEFAULT_ACTIONS));
    const int check_every =
        int(std::max<qint64>(1, env_number("QV_MONKEY_CHECK_EVERY", DEFAULT_CHECK_EVERY)));
    AppFixture f;
    MonkeyPlayer player(f, GetParam());
    const QSize window =
        qEnvironmentVariableIsSet("QV_MONKEY_WIDE") ? AppFixture::wide() : QSize(1080, 1920);
    const QString failure = player.play(actions, check_every, window);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    std::printf("%s\n", qPrintable(player.summary()));
    for (const QString& warning : player.warnings())
        std::printf("warning: %s\n", qPrintable(warning.left(300)));
    // QV_MONKEY_CONTROLS=1 lists what was tapped, to see how far the seeds reach.
    if (qEnvironmentVariableIsSet("QV_MONKEY_CONTROLS")) {
        QStringList names = player.stats().controls.values();
        names.sort();
        std::printf("tapped: %s\n", qPrintable(names.join(QLatin1Char(' '))));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

// Writes every character the game can show, as UTF-8 in code point order, for the font tool:
//   qv_font_chars --root <repository> --out <file>

#include "game_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString& name) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString root = option(QStringLiteral("--root"));
    const QString out = option(QStringLiteral("--out"));
    if (root.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: qv_font_chars --root DIR --out FILE\n");
        return 2;
    }
    const QList<char32_t> chars = game_text::game_characters(root);
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QString::fromUcs4(chars.data(), chars.size()).toUtf8()) < 0) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(out));
        return 1;
    }
    std::fprintf(stderr, "%lld characters\n", static_cast<long long>(chars.size()));
    return 0;
}

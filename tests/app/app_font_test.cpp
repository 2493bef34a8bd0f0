// The face the game carries: it holds every character of every text in the data, the code and
// the layouts; the root registers it at start; and the menus' and the game's texts are drawn
// from it, glyph by glyph, with no empty box. The run "app_font_without_system_fonts" plays the
// drawing tests again on a font configuration that holds no font at all.

#include "app/app_fixture.h"
#include "game_text.h"
#include "support/test_paths.h"
#include "ui/elided_label.h"
#include "ui/game_font.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

namespace {

QList<QRawFont> kept_fonts() {
    QList<QRawFont> fonts;
    for (const QString& file : game_font::FILES) {
        QFile kept(test_paths::source_dir() + QLatin1Char('/') + file);
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly)) << qPrintable(file);
        fonts.append(QRawFont(kept.readAll(), 32));
        EXPECT_TRUE(fonts.last().isValid()) << qPrintable(file);
    }
    return fonts;
}

QString code_point(char32_t c) {
    return QStringLiteral("U+%1 %2")
        .arg(uint(c), 4, 16, QLatin1Char('0'))
        .toUpper()
        .arg(QString::fromUcs4(&c, 1));
}

// Where a text is drawn wrong: a glyph missing (an empty box) or taken from a face other than
// the game's own.
QStringList drawing_faults(const QString& text, const QFont& font) {
    QStringList faults;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) continue;
        QTextLayout layout(line, font);
        layout.beginLayout();
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QString family = run.rawFont().familyName();
            if (!game_font::FAMILIES.contains(family))
                faults << QStringLiteral("\"%1\" drawn from %2").arg(line, family);
            if (run.glyphIndexes().contains(0))
                faults << QStringLiteral("\"%1\" has an empty box").arg(line);
        }
    }
    return faults;
}

struct ShownText {
    QWidget* widget;
    QString text;
};

// Every label's and button's text that shows under `root`.
QList<ShownText> shown_texts(QWidget* root) {
    QList<ShownText> texts;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* elided = qobject_cast<ElidedLabel*>(widget))
            text = elided->text();
        if (!text.trimmed().isEmpty()) texts.append({widget, text});
    }
    return texts;
}

// Every shown text under `root` is in the game's face and drawn without a box.
void expect_drawn_in_game_font(QWidget* root, const char* where) {
    const QList<ShownText> texts = shown_texts(root);
    EXPECT_GT(texts.size(), 5) << where;
    int chinese = 0;
    for (const ShownText& shown : texts) {
        const QString name = shown.widget->objectName();
        EXPECT_EQ(QFontInfo(shown.widget->font()).family(), game_font::FAMILY)
            << where << ": " << qPrintable(name) << " \"" << qPrintable(shown.text) << "\"";
        const QStringList faults = drawing_faults(shown.text, shown.widget->font());
        EXPECT_TRUE(faults.isEmpty()) << where << ": " << qPrintable(name) << ": "
                                      << qPrintable(faults.join(QStringLiteral("; ")));
        for (const QChar c : shown.text) chinese += c.script() == QChar::Script_Han ? 1 : 0;
    }
    EXPECT_GT(chinese, 10) << where << ": the texts looked at hold Chinese";
}

}  // namespace

TEST(GameText, ReadsTheTextsOfLiteralsAsTheCompilerDoes) {
    struct Case {
        const char* source;
        QString shown;  // the literals' text, one per line
    };
    const Case cases[] = {
        {"f(QStringLiteral(\"守住 A-17\"));", QStringLiteral("守住 A-17\n")},
        {"// 注释\nint a = 1; /* 说明 */ g(\"甲\");", QStringLiteral("甲\n")},
        {"h(\"\\u4e2d\\\"\\n\");", QStringLiteral("中\"\n\n")},
        {"auto s = R\"(原\"文)\";", QStringLiteral("原\"文\n")},
        {"auto s = u8R\"x(乙)\")x\";", QStringLiteral("乙)\"\n")},
        {"QChar dot = u'·'; int n = 1'000'000; k(\"丙\");", QStringLiteral("·\n丙\n")},
        {"#include \"ui/layers.h\"", QStringLiteral("ui/layers.h\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game_text::cpp_literals(QString::fromUtf8(c.source)), c.shown) << c.source;

    EXPECT_EQ(game_text::json_strings(R"({"name": "林", "list": ["一", 2, {"k": "二"}]})"),
              QStringLiteral("list\n一\nk\n二\nname\n林\n"));
    EXPECT_EQ(game_text::json_strings("{broken"), QString());
    EXPECT_EQ(game_text::ui_strings("<ui><widget><property name=\"text\"><string>搜索</string>"
                                    "</property></widget></ui>"),
              QStringLiteral("搜索\n"));
    // Printable ASCII always; controls never; each character once, in order.
    const QList<char32_t> chars = game_text::characters(QStringLiteral("乙甲乙\t\n"));
    EXPECT_EQ(chars.size(), 95 + 2);
    EXPECT_EQ(chars.first(), char32_t(' '));
    EXPECT_EQ(chars.mid(95), (QList<char32_t>{U'乙', U'甲'}));  // U+4E59, U+7532
}

// A text added anywhere without remaking the font fails here, naming the character and its file.
TEST(GameFont, HoldsEveryCharacterOfTheDataTheCodeAndTheLayouts) {
    const QList<QRawFont> fonts = kept_fonts();
    ASSERT_EQ(fonts.size(), 4);
    const QList<game_text::Source> sources = game_text::sources(test_paths::source_dir());
    // The walk reaches each kind of place: a data text, a code text and a layout text.
    auto text_of = [&](const QString& file) {
        for (const game_text::Source& s : sources)
            if (s.file == file) return s.text;
        return QString();
    };
    EXPECT_TRUE(text_of(QStringLiteral("src/app/app_root.cpp"))
                    .contains(QStringLiteral("守住 A-17，活过每一个夜晚")));
    EXPECT_TRUE(text_of(QStringLiteral("data/residents/suri.json")).contains(QStringLiteral("苏")));
    EXPECT_TRUE(text_of(QStringLiteral("scenes/exploration/ExplorationSearchScreen.ui"))
                    .contains(QStringLiteral("搜索现场")));
    // A data file the walk cannot parse would hide its texts from the check.
    for (const game_text::Source& s : sources)
        if (s.file.startsWith(QLatin1String("data/")))
            EXPECT_FALSE(s.text.isEmpty()) << qPrintable(s.file);

    QStringList missing;
    int checked = 0;
    for (const game_text::Source& source : sources) {
        for (const char32_t c : game_text::characters(source.text)) {
            ++checked;
            // Regular and bold alike, in one of the two faces.
            const bool regular = fonts[0].supportsCharacter(c) || fonts[2].supportsCharacter(c);
            const bool bold = fonts[1].supportsCharacter(c) || fonts[3].supportsCharacter(c);
            if (!regular || !bold) missing << code_point(c) + QStringLiteral(" in ") + source.file;
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(missing.isEmpty())
        << "not in the game's font (remake it: cmake --build build --target font):\n"
        << qPrintable(missing.join(QLatin1Char('\n')));
}

TEST(GameFont, IsRegisteredAtStartAndDrawsTheMenusAndTheGame) {
    AppFixture f;
    f.start_at_title();
    ASSERT_TRUE(game_font::installed());
    EXPECT_TRUE(QFontDatabase::hasFamily(game_font::FAMILY));
    EXPECT_TRUE(QFontDatabase::hasFamily(game_font::CHINESE_FAMILY));
    EXPECT_EQ(QApplication::font().families(), game_font::FAMILIES);
    if (qEnvironmentVariableIsSet("QUORVANE_NO_SYSTEM_FONTS")) {
        // The run really has nothing else to draw with: whatever family is asked for (such as
        // fontconfig's generic names), the game's face answers.
        for (const QString& family : QFontDatabase::families())
            EXPECT_TRUE(game_font::FAMILIES.contains(QFontInfo(QFont(family)).family()))
                << qPrintable(family);
    }
    expect_drawn_in_game_font(f.node("TitleView"), "title");
    f.press(QStringLiteral("OpenResidentArchiveButton"));
    expect_drawn_in_game_font(f.node("ResidentArchiveView"), "archive");
    f.press(QStringLiteral("CloseResidentArchive"));
    f.press(QStringLiteral("NewGameButton"));
    ASSERT_NE(f.app.game, nullptr);
    expect_drawn_in_game_font(f.app.game, "shelter");
    f.app.game->select_tab(MainScreen::TAB_MANAGEMENT);
    expect_drawn_in_game_font(f.app.game, "management");
    f.app.game->select_tab(MainScreen::TAB_STATUS);
    expect_drawn_in_game_font(f.app.game, "residents");
    f.grab(QStringLiteral("app_font_residents"));
}

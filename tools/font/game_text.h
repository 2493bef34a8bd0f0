#pragma once
// Every character the game can show, gathered from where its texts live: the data files' strings,
// the string and character literals of the code under src/, and the layouts' texts under scenes/.
// The font tool cuts the game's font to these; the font test checks the kept font covers them.

#include <QByteArray>
#include <QList>
#include <QString>

namespace game_text {

// The text of every string and character literal in C++ source (escapes decoded, comments
// skipped, raw strings read as written).
QString cpp_literals(const QString& source);
// Every string in a JSON document, keys included; empty when it does not parse.
QString json_strings(const QByteArray& json);
// The text of every <string> of a Qt Designer layout.
QString ui_strings(const QByteArray& ui);

struct Source {
    QString file;  // relative to the root
    QString text;  // what it can show
};
// Every data file, source file and layout under `root`, in path order.
QList<Source> sources(const QString& root);

// The characters of `text` and of printable ASCII (numbers and ids are shown too), each once,
// in code point order, without controls.
QList<char32_t> characters(const QString& text);
// characters() of everything sources() finds.
QList<char32_t> game_characters(const QString& root);

}  // namespace game_text

/*
 * Reduces the files under three folders of a root to the sorted set of code points in their texts.
 * sources() finds the files and picks an extractor by extension; game_characters() joins the
 * results and hands them to characters(), which filters, removes duplicates and sorts. The
 * extractors put a newline after each piece of text to keep neighbours apart, and characters()
 * drops those newlines again as controls. The C++ readers append to the caller's string and return
 * the index to go on from, so the scan needs no shared state.
 */
#include "game_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace game_text {

namespace {

bool is_identifier(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The identifier or number that ends just before `end` (empty when none).
QString token_before(const QString& s, qsizetype end) {
    // Walks back from `end`: in 1'000'000 the second quote yields "000", and in u8R"(x)" the first
    // quote yields "u8R".
    qsizetype start = end;
    while (start > 0 && is_identifier(s[start - 1])) --start;
    return s.mid(start, end - start);
}

int hex_value(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    // -1 marks a character that is no hex digit and ends the digit run in decode_escape().
    return -1;
}

void append_code_point(QString& out, char32_t code) {
    // Zero, surrogates and values above 0x10FFFF add nothing, so \0 leaves the text unchanged.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    out += QString::fromUcs4(&code, 1);
}

// Decodes the escape whose backslash is at `i`; returns the index just after it.
qsizetype decode_escape(const QString& s, qsizetype i, QString& out) {
    const qsizetype n = s.size();
    // A backslash that ends the input has nothing to decode; returning n stops the caller's loop.
    if (i + 1 >= n) return n;
    const QChar c = s[i + 1];
    // Takes up to `most` digits from `from` on and returns the index of the first character it did
    // not take.
    auto hex_run = [&](qsizetype from, qsizetype most, char32_t& value) {
        qsizetype j = from;
        value = 0;
        while (j < n && j - from < most && hex_value(s[j]) >= 0)
            value = value * 16 + char32_t(hex_value(s[j++]));
        return j;
    };
    char32_t value = 0;
    switch (c.unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            return i + 2;
        case 't':
            out += QLatin1Char('\t');
            return i + 2;
        case 'r':
            out += QLatin1Char('\r');
            return i + 2;
        case 'a':
        case 'b':
        case 'f':
        case 'v':
            return i + 2;  // controls, never drawn
        case 'x': {
            // \x has no digit limit in C++, so the run goes on to the first non-hex character:
            // \x41 gives 4 * 16 + 1 = 65, the letter A.
            const qsizetype end = hex_run(i + 2, n, value);
            append_code_point(out, value);
            return end;
        }
        case 'u': {
            const qsizetype end = hex_run(i + 2, 4, value);
            append_code_point(out, value);
            return end;
        }
        case 'U': {
            const qsizetype end = hex_run(i + 2, 8, value);
            append_code_point(out, value);
            return end;
        }
        default:
            break;
    }
    if (c >= QLatin1Char('0') && c <= QLatin1Char('7')) {
        // An octal escape takes one to three digits: \101 gives 64 + 0 + 1 = 65, and a fourth
        // digit would be ordinary text.
        qsizetype j = i + 1;
        while (j < n && j - (i + 1) < 3 && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('7'))
            value = value * 8 + char32_t(s[j++].unicode() - '0');
        append_code_point(out, value);
        return j;
    }
    // A backslash before a line feed lands here too; stepping over both lets the literal go on in
    // the next line.
    out += c;  // \\ \" \' \?
    return i + 2;
}

// A quoted literal from the quote at `i` to its closing quote; returns the index after it.
qsizetype read_quoted(const QString& s, qsizetype i, QChar quote, QString& out) {
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    // Escapes are consumed whole, so \" does not end the literal. A bare line feed does, which
    // confines an unmatched quote to its own line.
    while (j < n && s[j] != quote && s[j] != QLatin1Char('\n')) {
        if (s[j] == QLatin1Char('\\')) {
            j = decode_escape(s, j, out);
        } else {
            out += s[j];
            ++j;
        }
    }
    // Without a closing quote j can equal n, and j + 1 would then lie past the end.
    return std::min(n, j + 1);
}

// R"delimiter( ... )delimiter" from the quote at `i`; returns the index after it.
qsizetype read_raw(const QString& s, qsizetype i, QString& out) {
    const qsizetype open = s.indexOf(QLatin1Char('('), i + 1);
    if (open < 0) return s.size();
    // For R"ab(x)ab" the closing mark is )ab", so a plain )" inside the text does not end it.
    const QString close = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
    const qsizetype end = s.indexOf(close, open + 1);
    if (end < 0) {
        out += s.mid(open + 1);
        return s.size();
    }
    out += s.mid(open + 1, end - open - 1);
    return end + close.size();
}

// Numbers, booleans and null match no branch and add nothing.
void json_walk(const QJsonValue& value, QString& out) {
    if (value.isString()) {
        out += value.toString();
        out += QLatin1Char('\n');
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) json_walk(item, out);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            out += it.key();
            out += QLatin1Char('\n');
            json_walk(it.value(), out);
        }
    }
}

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString cpp_literals(const QString& s) {
    QString out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            i = s.indexOf(QLatin1Char('\n'), i);
            if (i < 0) break;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = s.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0) break;
            i += 2;
        } else if (c == QLatin1Char('"')) {
            // The scan has already stepped over the prefix as ordinary characters, so it is read
            // backwards. Raw literals need their own reader because read_quoted() would decode
            // backslashes and stop at a line break.
            const QString prefix = token_before(s, i);
            const bool raw = prefix == QLatin1String("R") || prefix == QLatin1String("u8R") ||
                             prefix == QLatin1String("uR") || prefix == QLatin1String("UR") ||
                             prefix == QLatin1String("LR");
            i = raw ? read_raw(s, i, out) : read_quoted(s, i, c, out);
            out += QLatin1Char('\n');
        } else if (c == QLatin1Char('\'')) {
            // A quote right after a number is a digit separator (1'000), not a literal.
            const QString before = token_before(s, i);
            // The first character decides: 0xFF'FF has a token starting with a digit, while the u
            // in u'a' is a literal's prefix.
            if (!before.isEmpty() && before[0].isDigit()) {
                ++i;
                continue;
            }
            i = read_quoted(s, i, c, out);
            out += QLatin1Char('\n');
        } else {
            ++i;
        }
    }
    return out;
}

QString json_strings(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) return {};
    QString out;
    if (document.isArray())
        json_walk(document.array(), out);
    else
        json_walk(document.object(), out);
    return out;
}

QString ui_strings(const QByteArray& ui) {
    QString out;
    QXmlStreamReader reader(ui);
    // atEnd() also turns true on an XML error, so a malformed layout keeps the text read up to
    // that point.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("string")) {
            out += reader.readElementText(QXmlStreamReader::IncludeChildElements);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

QList<Source> sources(const QString& root) {
    struct Place {
        const char* folder;
        QStringList patterns;
    };
    const Place places[] = {{"data", {QStringLiteral("*.json")}},
                            {"src", {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
                            {"scenes", {QStringLiteral("*.ui")}}};
    const QDir base(root);
    QList<Source> found;
    for (const Place& place : places) {
        QDirIterator it(base.filePath(QString::fromLatin1(place.folder)), place.patterns,
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QByteArray bytes = read_all(path);
            Source source{base.relativeFilePath(path), {}};
            if (path.endsWith(QLatin1String(".json")))
                source.text = json_strings(bytes);
            else if (path.endsWith(QLatin1String(".ui")))
                source.text = ui_strings(bytes);
            else
                source.text = cpp_literals(QString::fromUtf8(bytes));
            found.append(source);
        }
    }
    // Directory iteration promises no order; sorting makes the list repeatable.
    std::sort(found.begin(), found.end(),
              [](const Source& a, const Source& b) { return a.file < b.file; });
    return found;
}

QList<char32_t> characters(const QString& text) {
    QSet<char32_t> set;
    // Inserts the 95 characters from space to tilde first, so even an empty text gives a usable
    // list.
    for (char32_t c = 0x20; c < 0x7F; ++c) set.insert(c);
    // toUcs4() joins surrogate pairs, so a character above 0xFFFF counts as one code point.
    for (const char32_t c : text.toUcs4()) {
        // Controls and the byte-order mark are never drawn.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFEFF) continue;
        set.insert(c);
    }
    // QSet has no defined order, hence the copy into a list and the sort.
    QList<char32_t> list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

QList<char32_t> game_characters(const QString& root) {
    QString all;
    for (const Source& source : sources(root)) all += source.text;
    return characters(all);
}

}  // namespace game_text

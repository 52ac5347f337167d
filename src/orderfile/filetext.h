// The order file's text, for its writer and its reader alike: the characters of its
// Windows-1252 bytes and the form of its number lines. Inside the orderfile library only.
#pragma once

#include <QByteArray>

#include <array>
#include <charconv>

namespace orderfile {

// The characters of the Windows-1252 bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves
// without a character hold the C1 control of the same code, as in Qt's Windows-1252 converter, so
// that a reader built on Qt gets back every character written; the other C1 controls have no byte.
inline constexpr std::array<char16_t, 32> charactersFrom80To9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// The character of a byte of the file.
constexpr char16_t characterOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? charactersFrom80To9F[byte - 0x80] : char16_t(byte);
}

// Whether Windows-1252 defines the byte as a character of text: not NUL (the programs that read
// order files would take it for the end of the line's text) and not one of the five it leaves
// undefined.
constexpr bool isTextByte(unsigned char byte)
{
    return byte != 0 && !(byte >= 0x80 && byte < 0xA0 && characterOf(byte) == byte);
}

// A number line as the writer writes it: zero and positive values stand between two blanks,
// negative ones after their sign (" 2 ", "-1 ").
inline QByteArray numberLine(int value)
{
    return value >= 0 ? ' ' + QByteArray::number(value) + ' ' : QByteArray::number(value) + ' ';
}

// Whether a line is numberLine(value), without making that line: the reader tries every value of
// a field's range, and a line made for each was 9 % of a listing's own instructions (4 % of
// its time).
inline bool isNumberLine(QByteArrayView line, int value)
{
    char text[16];
    char* at = text;
    if (value >= 0)
        *at++ = ' ';
    at = std::to_chars(at, text + sizeof text - 1, value).ptr;
    *at++ = ' ';
    return line == QByteArrayView(text, at - text);
}

} // namespace orderfile

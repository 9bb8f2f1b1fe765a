#pragma once
// The GSM 7-bit default alphabet and its extension table (3GPP TS 23.038),
// written out apart from the engine's encoder, so that tests, the simulated
// modem and the fuzz targets read what the encoder wrote independently.
#include <QString>

namespace testsupport::gsm {

inline constexpr int kEscape = 0x1B;

// Default table, indexed by code; 0x1B is the escape.
inline constexpr char16_t kDefault[128] = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì', u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ', u'Σ', u'Θ', u'Ξ', 0,    u'Æ', u'æ', u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'Ä', u'Ö', u'Ñ', u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'ä', u'ö', u'ñ', u'ü', u'à',
};

// The character of an extension code (after the escape), 0 when the table
// has none.
inline char16_t extension(int code)
{
    switch (code) {
    case 0x0A: return u'\f';
    case 0x14: return u'^';
    case 0x28: return u'{';
    case 0x29: return u'}';
    case 0x2F: return u'\\';
    case 0x3C: return u'[';
    case 0x3D: return u'~';
    case 0x3E: return u']';
    case 0x40: return u'|';
    case 0x65: return u'€';
    default: return 0;
    }
}

// Septet codes (one per byte) read as text; an escape before a code the
// extension table lacks reads as that code's default character, as a phone
// shows it.
inline QString codesToText(const QByteArray &codes)
{
    QString out;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const int c = static_cast<unsigned char>(codes.at(i));
        if (c > 0x7F) {
            out += QChar(0xFFFD);
        } else if (c == kEscape && i + 1 < codes.size()) {
            const int next = static_cast<unsigned char>(codes.at(++i)) & 0x7F;
            out += QChar(extension(next) ? extension(next) : kDefault[next]);
        } else {
            out += QChar(c == kEscape ? u' ' : kDefault[c]);
        }
    }
    return out;
}

// What a recipient reads of `text` sent in the GSM alphabet: each character
// the alphabet holds as itself, the typographic quotes as plain ones, ú as
// ù, and one "?" for every other character (a code point, not a UTF-16 unit).
inline QString readsAs(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        bool found = false;
        for (int code = 0; code < 128 && !found; ++code)
            found = code != kEscape && (kDefault[code] == c || (extension(code) && extension(code) == c));
        if (found)
            out += QChar(char16_t(c));
        else if (c == U'\u201C' || c == U'\u201D')
            out += u'"';
        else if (c == U'\u2018' || c == U'\u2019')
            out += u'\'';
        else if (c == U'ú')
            out += u'ù';
        else
            out += u'?';
    }
    return out;
}

} // namespace testsupport::gsm

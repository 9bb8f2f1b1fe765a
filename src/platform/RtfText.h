#pragma once
// RTF to plain text: the characters of the document body, one line per
// paragraph. Destinations that hold no body text (font and colour tables,
// style sheets, document info, pictures, objects, headers, footers, field
// instructions, every "\*" group) are left out.
//
// The reader walks the bytes once with an explicit group stack (no recursion),
// so a deeply nested or hostile file cannot exhaust the call stack; nesting
// deeper than maxDepth is refused.
#include <QByteArray>
#include <QString>

namespace platform {

class RtfText {
public:
    static constexpr int maxDepth = 200;

    // False when the bytes are not RTF (no "{\rtf" header) or nest deeper
    // than maxDepth; `text` is then left empty.
    static bool toPlainText(const QByteArray &rtf, QString &text);
};

} // namespace platform

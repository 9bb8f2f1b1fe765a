// The recipient file readers on raw bytes: decoding, text lines, CSV fields,
// RTF to plain text, and the candidates a load hands to the admission check.
#include "FuzzSupport.h"

#include "core/Number_File_Reader.h"
#include "platform/RtfText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QString text;
    if (Decode_Number_File_Text(bytes, text)) {
        FUZZ_CHECK(!text.isEmpty());
        for (const QString &line : Split_Text_Lines(text))
            FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
        qsizetype pieces = 0;
        For_Each_Number_Piece(text, Number_File_Kind::Text, [&](QStringView) { ++pieces; });
        FUZZ_CHECK(pieces == Split_Text_Lines(text).size());
        const QStringList fields = Split_Csv_Fields(text);
        pieces = 0;
        For_Each_Number_Piece(text, Number_File_Kind::Csv, [&](QStringView) { ++pieces; });
        FUZZ_CHECK(pieces == fields.size());
        FUZZ_CHECK(!Remove_Markup_Chars(text).contains(QLatin1Char('{')));
    }

    QString plain;
    if (platform::RtfText::toPlainText(bytes, plain)) {
        qsizetype pieces = 0;
        For_Each_Number_Piece(plain, Number_File_Kind::Rtf, [&](QStringView) { ++pieces; });
        FUZZ_CHECK(pieces >= 0);
    } else {
        FUZZ_CHECK(plain.isEmpty());
    }

    // The whole load, as a file of one kind. A load reserves room for the
    // largest file it takes, which is slow under the sanitizers: one input
    // in 64 goes this way.
    if (size % 64 == 0) {
        static const char *const names[] = {"list.txt", "list.csv", "list.rtf"};
        QStringList candidates;
        if (Read_Number_File_Candidates(fuzzsupport::writeFile(QString::fromLatin1(names[(size / 64) % 3]), bytes), candidates))
            for (const QString &c : candidates)
                FUZZ_CHECK(!c.isEmpty());
    }
    return 0;
}

// The workbook reader on raw bytes given as an .xlsx file.
#include "XlsxFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::writeFile(QStringLiteral("input.xlsx"),
                                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    fuzzsupport::readAsTheDialogsDo(path);
    return 0;
}

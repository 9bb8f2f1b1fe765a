#include "EXCEL_XLSX/SpreadsheetWriter.h"

SpreadsheetWriter *spreadsheet = nullptr;

struct SpreadsheetWriter::Impl {};

SpreadsheetWriter::SpreadsheetWriter() : m_impl(std::make_unique<Impl>()) {}
SpreadsheetWriter::~SpreadsheetWriter() = default;

bool SpreadsheetWriter::WriteWorkbook(const QString &, const SheetRows &, bool) { return false; }
bool SpreadsheetWriter::WriteWorkbook(const QUrl &fileUrl, const SheetRows &withData, bool hasTitleRow)
{
    return WriteWorkbook(fileUrl.toLocalFile(), withData, hasTitleRow);
}
bool SpreadsheetWriter::WriteWorksheetData(const QString &) { return false; }
bool SpreadsheetWriter::WriteSharedStringsXML(const QString &) { return false; }
QString SpreadsheetWriter::ColumnIndexToName(int) { return {}; }
SheetRows SpreadsheetWriter::ReadWorkbook(const QString &, bool) { return {}; }
QStringList SpreadsheetWriter::Read_Sheet_Name() { return {}; }
SheetRows SpreadsheetWriter::ReadData_only_column() { return {}; }
void SpreadsheetWriter::Release_Data() {}
bool SpreadsheetWriter::Loaded_Workbook_Has_Sheets() { return false; }
void SpreadsheetWriter::ReadSharedStrings(const QString &) {}
void SpreadsheetWriter::Read_All_Styles(const QString &) {}
void SpreadsheetWriter::ReadData(const QString &) {}
QString SpreadsheetWriter::Get_Date_Time_Format_String(int) { return {}; }
QString SpreadsheetWriter::Excel_Xml_Date_To_String(const QString &text, const QString &) { return text; }

SheetRows SpreadsheetWriter::data() const { std::lock_guard<std::mutex> l(m_mutex); return m_data; }
void SpreadsheetWriter::setData(const SheetRows &v) { std::lock_guard<std::mutex> l(m_mutex); m_data = v; }
QStringList SpreadsheetWriter::sharedStrings() const { std::lock_guard<std::mutex> l(m_mutex); return m_sharedStrings; }
void SpreadsheetWriter::setSharedStrings(const QStringList &v) { std::lock_guard<std::mutex> l(m_mutex); m_sharedStrings = v; }
QString SpreadsheetWriter::tmpDir() const { std::lock_guard<std::mutex> l(m_mutex); return m_tmpDir; }
void SpreadsheetWriter::setTmpDir(const QString &v) { std::lock_guard<std::mutex> l(m_mutex); m_tmpDir = v; }
QStringList SpreadsheetWriter::Styles() const { std::lock_guard<std::mutex> l(m_mutex); return m_Styles; }
void SpreadsheetWriter::setStyles(const QStringList &v) { std::lock_guard<std::mutex> l(m_mutex); m_Styles = v; }
QList<QPair<QString, QString>> SpreadsheetWriter::Styles_Fmt_Code() const { std::lock_guard<std::mutex> l(m_mutex); return m_Styles_Fmt_Code; }
void SpreadsheetWriter::setStyles_Fmt_Code(const QList<QPair<QString, QString>> &v) { std::lock_guard<std::mutex> l(m_mutex); m_Styles_Fmt_Code = v; }

quint8 Asc_Val(const QString &text) { return text.isEmpty() ? 0 : quint8(text.at(0).unicode() & 0xFF); }
QString Get_Column_Char_Str(const QString &) { return {}; }
int Get_Col_index(const QString &, int) { return 0; }

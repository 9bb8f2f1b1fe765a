#include "records/Exclusion_Lists.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "core/Globals.h"
#include "core/Number_File_Reader.h"
#include "core/Recipient_List.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "records/Export_Format.h"

#include <QFileInfo>

namespace {

int readListFile(const QString &path, const std::function<bool(QString &&)> &keep)
{
    return Read_Exclusion_Numbers(path, keep) == Exclusion_File_Read::Unreadable ? Exclusion_Load_Unreadable
                                                                                 : Exclusion_Load_Read;
}

int readImportFile(const QString &path, const std::function<bool(QString &&)> &keep)
{
    switch (Read_Admissible_Numbers(path, keep)) {
    case Number_File_Read::Unreadable:
        return Exclusion_Load_Unreadable;
    case Number_File_Read::No_Text:
        return Exclusion_Load_No_Text;
    case Number_File_Read::Read:
        break;
    }
    return Exclusion_Load_Read;
}

bool isSheet(const QString &path) { return QFileInfo(path).suffix().toLower() == QLatin1String("xlsx"); }

} // namespace

int Read_Exclusion_Load(const QString &path, bool import, const std::function<bool(QString &&)> &keep)
{
    if (path.isEmpty())
        return Exclusion_Load_Unreadable;
    return import ? readImportFile(path, keep) : readListFile(path, keep);
}

bool Rename_First_Name(QStringList &names, const QString &from, const QString &to)
{
    const qsizetype at = names.indexOf(from);
    if (at < 0)
        return false;
    names[at] = to;
    return true;
}

bool Rename_Exclusion_List(const QString &oldName, const QString &newName, const QStringList &index,
                           QStringList &renamed)
{
    const QString from = Exclusion_List_File_Path(oldName);
    const QString to = Exclusion_List_File_Path(newName);
    QStringList avail = index;
    Rename_First_Name(avail, oldName, newName);
    const QStringList oldApplied = Read_Exclusion_Names(Applied_Exclusion_Path);
    QStringList storedApplied = oldApplied;
    QList<Exclusion_Name_File_Change> nameFiles;
    if (QFileInfo::exists(Exclusion_Index_Path))
        nameFiles.append({Exclusion_Index_Path, index, avail});
    if (Rename_First_Name(storedApplied, oldName, newName))
        nameFiles.append({Applied_Exclusion_Path, oldApplied, storedApplied});
    // Never over an existing list; a list without its file is not renamed;
    // a name file that cannot be written undoes it all.
    if (from.isEmpty() || to.isEmpty() || !Rename_Exclusion_List_Files(from, to, nameFiles))
        return false;
    renamed = avail;
    return true;
}

Exclusion_Delete Delete_Exclusion_Lists(QStringList &index, QStringList &applied, const QList<int> &rows)
{
    QStringList deleted;
    for (qsizetype k = rows.size() - 1; k >= 0; --k) {
        const QString name = Trim_Str(index.at(rows.at(k)));
        index.removeAt(rows.at(k));
        for (qsizetype j = applied.size() - 1; j >= 0; --j)
            if (Trim_Str(applied.at(j)) == name) {
                applied.removeAt(j);
                break;
            }
        deleted.append(name);
    }
    Check_Path_And_Create_Files();
    return Delete_Exclusion_List_Files(applied, index, deleted);
}

QString Exclusion_Export_Path(const QString &confirmed)
{
    return isSheet(confirmed) ? confirmed : Export_Path_With_Type(confirmed, QStringLiteral("txt"));
}

bool Write_Exclusion_Export(const QString &path, const ExclusionList &numbers)
{
    const int n = numbers.count();
    if (isSheet(path)) {
        Export_Source rows;
        rows.count = n;
        rows.row = [&numbers](qsizetype i) { return Export_Row{numbers.at(int(i)).Number, {}, {}, {}, {}}; };
        return SpreadsheetWriter::WriteWorkbook(path, Build_Export_Table(Export_Kind::Exclusion_Numbers, rows, 0),
                                                false);
    }
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines.append(numbers.at(i).Number);
    // Replaced by rename: an old file at the path is never deleted first.
    return Write_Export_File(path, Build_Exclusion_Export_Bytes(lines));
}

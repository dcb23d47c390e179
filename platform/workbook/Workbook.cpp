/*
 * Holds a workbook in memory and writes it as an xlsx file through libxlsxwriter. A sheet keeps
 * its values by row and column, its formats as a list of layers, and its merges, sizes and
 * pictures apart; nothing reaches the library before SaveAs. SaveAs replays all of it into a
 * temporary file beside the target, resolving each cell's style from the layers, and renames that
 * file once the library has closed it without error. Rows, columns and sheets count from 1 here,
 * and rows and columns from 0 in the library, so the shift is made at each call. Failures are
 * raised as exceptions with a French message.
 */
#include "Workbook.h"

#include "System.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The limits of an xlsx sheet, counted from 1: its last cell is XFD1048576.
constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;
constexpr double PixelsPerPoint = 96.0 / 72.0;

// Day 0 of the spreadsheet's dates (serial 1 is 1900-01-01; the serials from 61 on, the only
// ones a school file holds, count from here).
const QDate SerialEpoch(1899, 12, 30);

// Whole days before the point, the fraction of the day after it: 2024-01-01 at noon gives 45292.5.
// The date and time are taken as they read, without any time zone conversion.
double DateSerial(const QDateTime& dt)
{
    return double(SerialEpoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QByteArray Utf8(const QString& s)
{
    // The bytes are a temporary when passed straight to a library call: constData() then holds
    // until the end of that statement, no longer.
    return s.toUtf8();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Ranges and references

TCellRange::TCellRange(int row1, int col1, int row2, int col2)
    : Row1(std::min(row1, row2)), Col1(std::min(col1, col2)), Row2(std::max(row1, row2)), Col2(std::max(col1, col2))
{
}

// Base 26 without a zero digit, hence the col - 1 at each step: 28 gives B, then 1 gives A, so
// "AB"; 26 gives "Z" and stops. Zero or less gives an empty string.
QString ColumnLetters(int col)
{
    QString s;
    while (col > 0) {
        const int r = (col - 1) % 26;
        s.prepend(QChar('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

// The reverse of ColumnLetters, in either case: "AB" is 1 * 26 + 2 = 28. The result 0 means no
// valid column: no letters, another character, or a column past the last.
int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty()) return 0;
    int n = 0;
    for (QChar ch : letters) {
        const QChar u = ch.toUpper();
        if (u < QLatin1Char('A') || u > QLatin1Char('Z')) return 0;
        n = n * 26 + (u.unicode() - 'A' + 1);
        // Tested at each letter, so that a long string ends here before n can overflow.
        if (n > MaxCols) return 0;
    }
    return n;
}

TCellRange TCellRange::Parse(const QString& reference)
{
    // Accepts the $ of absolute references and ignores it. Seven digits at most keep the row
    // within what toInt can hold.
    static const QRegularExpression cell(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QStringList parts = reference.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 2) throw Exception(QStringLiteral("Référence de cellules incorrecte : %1").arg(reference));
    int rows[2] = {0, 0}, cols[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // A reference to one cell has one part, read for both corners: "B2" gives a range of one
        // cell.
        const auto m = cell.match(parts.value(std::min(i, int(parts.size()) - 1)));
        if (!m.hasMatch()) throw Exception(QStringLiteral("Référence de cellules incorrecte : %1").arg(reference));
        cols[i] = ColumnNumber(m.captured(1));
        rows[i] = m.captured(2).toInt();
        if (cols[i] < 1 || rows[i] < 1 || rows[i] > MaxRows)
            throw Exception(QStringLiteral("Référence de cellules incorrecte : %1").arg(reference));
    }
    // The corners may come in any order; the constructor sorts them, so "C5:A1" is the range
    // A1:C5.
    return TCellRange(rows[0], cols[0], rows[1], cols[1]);
}

// ---------------------------------------------------------------------------------------------
// Styles

void TCellStyle::Apply(const TCellStyle& p)
{
    // Only the fields set in p replace those here. A field set to false counts as set, so a later
    // layer can take off the bold of an earlier one.
    if (p.NumberFormat) NumberFormat = p.NumberFormat;
    if (p.FontName) FontName = p.FontName;
    if (p.FontSize) FontSize = p.FontSize;
    if (p.Bold) Bold = p.Bold;
    if (p.Italic) Italic = p.Italic;
    if (p.Underline) Underline = p.Underline;
    if (p.HorizontalAlignment) HorizontalAlignment = p.HorizontalAlignment;
    if (p.Borders) Borders = p.Borders;
}

// Looks at whether the fields are set, not at their values: a style that only says Bold = false is
// not empty.
bool TCellStyle::IsEmpty() const
{
    return !NumberFormat && !FontName && !FontSize && !Bold && !Italic && !Underline && !HorizontalAlignment
           && !Borders;
}

// ---------------------------------------------------------------------------------------------
// Worksheet

namespace {
void CheckCell(int row, int col)
{
    if (row < 1 || row > MaxRows || col < 1 || col > MaxCols)
        throw Exception(QStringLiteral("Cellule hors de la feuille : ligne %1, colonne %2").arg(row).arg(col));
}
void CheckRange(const TCellRange& r)
{
    // Two corners inside the sheet are enough, since the cells between them then lie inside too.
    CheckCell(r.Row1, r.Col1);
    CheckCell(r.Row2, r.Col2);
}
} // namespace

void TWorksheet::SetName(const QString& name)
{
    // The name may come out different from the one given. Two sheets of the same name are not
    // noticed here; the library refuses the second one in SaveAs.
    name_ = TWorkbook::ValidSheetName(name);
}

void TWorksheet::SetValue(int row, int col, const QVariant& value)
{
    CheckCell(row, col);
    // An invalid or null value or an empty string clears the cell, so values_ holds only cells
    // with something to write.
    const bool empty = !value.isValid() || value.isNull()
                       || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    if (empty) {
        auto it = values_.find(row);
        if (it != values_.end()) {
            it->second.erase(col);
            // A row without cells must not stay in the map: SaveAs reads the last column of each
            // row it finds, which needs at least one.
            if (it->second.empty()) values_.erase(it);
        }
        return;
    }
    values_[row][col] = value;
}

QVariant TWorksheet::Value(int row, int col) const
{
    // Looked up with find, so that reading an empty cell adds no row to the map.
    const auto it = values_.find(row);
    if (it == values_.end()) return QVariant();
    const auto jt = it->second.find(col);
    return jt == it->second.end() ? QVariant() : jt->second;
}

void TWorksheet::Format(const TCellRange& range, const TCellStyle& patch)
{
    CheckRange(range);
    // The patch is kept with its range and not spread over the cells, which makes formatting whole
    // columns cheap. The order of the calls matters: where layers overlap, the later one wins.
    if (!patch.IsEmpty()) layers_.push_back({range, patch});
}

TCellStyle TWorksheet::StyleAt(int row, int col) const
{
    // Replays the layers in the order they were added. The cell loop of SaveAs resolves styles by
    // the same rule, and the two must stay in step.
    TCellStyle s;
    for (const Layer& l : layers_)
        if (l.range.Contains(row, col)) s.Apply(l.patch);
    return s;
}

void TWorksheet::Merge(const TCellRange& range)
{
    // The range and the overlaps are checked before any cell is cleared, so a refused merge leaves
    // the sheet as it was.
    CheckRange(range);
    for (const TCellRange& m : merges_) {
        // Two ranges are apart when one lies wholly above, below, left or right of the other.
        // A1:B2 and C1:D2 are apart (column 2 is before 3); A1:B2 and B2:C3 share B2 and are
        // refused.
        const bool apart = range.Row2 < m.Row1 || range.Row1 > m.Row2 || range.Col2 < m.Col1 || range.Col1 > m.Col2;
        if (!apart) throw Exception(QStringLiteral("Fusion de cellules qui chevauche une autre fusion."));
    }
    // A merged area shows only its top-left cell, so the values of the others are removed.
    for (int r = range.Row1; r <= range.Row2; ++r)
        for (int c = range.Col1; c <= range.Col2; ++c)
            if (r != range.Row1 || c != range.Col1) SetValue(r, c, QVariant());
    merges_.push_back(range);
}

void TWorksheet::SetColumnWidth(int col, double characters)
{
    // Row 1 is only there to have the column checked.
    CheckCell(1, col);
    columnWidths_[col] = characters;
}

void TWorksheet::SetRowHeight(int firstRow, int lastRow, double points)
{
    CheckCell(firstRow, 1);
    CheckCell(lastRow, 1);
    // The two rows may come in either order, and both are included.
    for (int r = std::min(firstRow, lastRow); r <= std::max(firstRow, lastRow); ++r) rowHeights_[r] = points;
}

void TWorksheet::InsertPicture(const QImage& image, double left, double top, double width, double height)
{
    // A null image has no width or height to divide by when SaveAs works out the scale. Position
    // and size are in points from the sheet's top-left corner.
    if (image.isNull()) throw Exception(QStringLiteral("Image vide : elle ne peut être insérée dans la feuille."));
    pictures_.push_back({image, left, top, width, height});
}

// ---------------------------------------------------------------------------------------------
// Workbook

TWorkbook::TWorkbook() = default;
TWorkbook::~TWorkbook() = default;

TWorksheet& TWorkbook::AddWorksheet(const QString& name)
{
    // The sheets are held by pointer, so the reference returned stays valid when more sheets are
    // added.
    sheets_.push_back(std::make_unique<TWorksheet>(ValidSheetName(name)));
    return *sheets_.back();
}

TWorksheet& TWorkbook::Worksheet(int index)
{
    // The index counts from 1 and the container from 0.
    if (index < 1 || index > int(sheets_.size()))
        throw EListError(QStringLiteral("Feuille %1 inexistante.").arg(index));
    return *sheets_[size_t(index - 1)];
}

QString TWorkbook::ValidSheetName(const QString& name)
{
    QString s = name;
    s.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    while (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\''))) s.chop(1);
    // cut to 31 characters (code points, never half of a pair)
    const QList<uint> ucs = s.toUcs4();
    // The cut can leave an apostrophe at the new end, so the end is trimmed once more.
    if (ucs.size() > 31) {
        s = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), 31);
        while (s.endsWith(QLatin1Char('\''))) s.chop(1);
    }
    return s.isEmpty() ? QStringLiteral("Feuil1") : s;
}

namespace {

// The formats of one file, made once per distinct style.
class FormatCache {
public:
    // The formats belong to the library's workbook, which frees them when it is closed; the cache
    // must not be used after that.
    explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}

    // The format for a style, made at its first use. An empty style gives nullptr, which the
    // library takes as its default format.
    lxw_format* Get(const TCellStyle& s)
    {
        if (s.IsEmpty()) return nullptr;
        const QString key = Key(s);
        if (lxw_format* f = cache_.value(key)) return f;
        lxw_format* f = workbook_add_format(wb_);
        if (s.NumberFormat) format_set_num_format(f, Utf8(*s.NumberFormat).constData());
        if (s.FontName) format_set_font_name(f, Utf8(*s.FontName).constData());
        if (s.FontSize) format_set_font_size(f, *s.FontSize);
        // Unset and false come to the same here: the format starts without the attribute, and only
        // true calls the library.
        if (s.Bold.value_or(false)) format_set_bold(f);
        if (s.Italic.value_or(false)) format_set_italic(f);
        if (s.Underline.value_or(false)) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.HorizontalAlignment) {
            // General makes no call, which leaves the spreadsheet to align by content, text left
            // and numbers right.
            switch (*s.HorizontalAlignment) {
            case THorizontalAlignment::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
            case THorizontalAlignment::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
            case THorizontalAlignment::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
            case THorizontalAlignment::General: break;
            }
        }
        if (s.Borders.value_or(false)) format_set_border(f, LXW_BORDER_THIN);
        cache_.insert(key, f);
        return f;
    }

private:
    static QString Key(const TCellStyle& s)
    {
        // The key tells an unset font name or number format from an empty one by a control
        // character, and an unset size by -1. Unset and false flags share a key because Get makes
        // the same format from both. A field added to TCellStyle must be added here too, or styles
        // that differ only in it would share one format.
        return QStringList{s.NumberFormat.value_or(QStringLiteral("\x01")), s.FontName.value_or(QStringLiteral("\x01")),
                           QString::number(s.FontSize.value_or(-1)), QString::number(s.Bold.value_or(false)),
                           QString::number(s.Italic.value_or(false)), QString::number(s.Underline.value_or(false)),
                           QString::number(int(s.HorizontalAlignment.value_or(THorizontalAlignment::General))),
                           QString::number(s.Borders.value_or(false))}
            .join(QChar(0x1f));
    }

    lxw_workbook* wb_;
    QHash<QString, lxw_format*> cache_;
};

// The French text of an error of the workbook library.
QString TexteErreurClasseur(lxw_error err)
{
    // These texts end a sentence begun by the caller, hence no capital and no full stop.
    switch (err) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("la mémoire manque");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("le fichier ne peut pas être créé");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("un fichier de travail ne peut pas être écrit ou relu dans le dossier temporaire");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("le fichier compressé du classeur n'a pas pu être écrit en entier (disque plein ?)");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return QStringLiteral("nom de feuille refusé par le tableur");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("texte plus long que le tableur ne l'accepte");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return QStringLiteral("cellule hors des limites de la feuille");
    case LXW_ERROR_IMAGE_DIMENSIONS: return QStringLiteral("image illisible");
    default: return QStringLiteral("erreur n° %1 de l'écriture du classeur").arg(int(err));
    }
}

void Check(lxw_error err, const QString& what)
{
    // Turns the library's return codes into exceptions. Inside SaveAs the exception reaches the
    // handler that closes the workbook and removes the temporary file, so library calls there go
    // through Check and need no cleanup of their own.
    if (err != LXW_NO_ERROR) throw Exception(QStringLiteral("%1 : %2.").arg(what, TexteErreurClasseur(err)));
}

// The refusal of a workbook that its folder does not take: the file, the folder and the reason
// (the system's error number).
[[noreturn]] void RefuserEcriture(const QString& cible, int erreur)
{
    // The message names the file the user asked for, never the temporary one. The error number is
    // passed in because errno may change between the failure and this call; callers save it before
    // they clean up.
    const QFileInfo info(cible);
    throw ERefus(QStringLiteral("Impossible d'enregistrer le classeur « %1 » dans le dossier « %2 ».\n%3")
                     .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), RaisonErreurFichier(erreur)));
}

// Writes one cell with its value and format.
void WriteCell(lxw_worksheet* ws, FormatCache& formats, int row, int col, const QVariant& value, TCellStyle style)
{
    // The library counts rows and columns from 0.
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(col - 1);
    if (!value.isValid() || value.isNull()) {
        // An empty cell is written only for its format, a border for instance; without one there
        // is nothing to store.
        if (lxw_format* f = formats.Get(style)) Check(worksheet_write_blank(ws, r, c, f), QStringLiteral("Cellule"));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A date alone becomes midnight, so both types take one path; a date-time at exactly
        // midnight also shows without its hours.
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                 : value.toDateTime();
        // a date shows as a date, whatever number format the cell had
        if (!style.NumberFormat || *style.NumberFormat == QLatin1String("@") || *style.NumberFormat == QLatin1String("General"))
            style.NumberFormat = dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm:ss");
        // style is this function's own copy, so the date format added to it does not touch the
        // caller's. It must be set before Get, which picks the format from it.
        Check(worksheet_write_number(ws, r, c, DateSerial(dt), formats.Get(style)), QStringLiteral("Cellule"));
        return;
    }
    case QMetaType::QTime: {
        // A time is stored as a fraction of a day: 18:00 is 0.75.
        if (!style.NumberFormat || *style.NumberFormat == QLatin1String("@")) style.NumberFormat = QStringLiteral("hh:mm:ss");
        Check(worksheet_write_number(ws, r, c, value.toTime().msecsSinceStartOfDay() / 86400000.0, formats.Get(style)),
              QStringLiteral("Cellule"));
        return;
    }
    case QMetaType::Bool:
        Check(worksheet_write_boolean(ws, r, c, value.toBool(), formats.Get(style)), QStringLiteral("Cellule"));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d)) {
            Check(worksheet_write_number(ws, r, c, d, formats.Get(style)), QStringLiteral("Cellule"));
            return;
        }
        break;  // not a number the sheet can hold: written as its text
    }
    default: break;
    }
    // Also takes the types not listed above, as QVariant turns them into text. Bytes are read as
    // UTF-8.
    const QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    // The limit of a cell's text in a spreadsheet, tested here so that the message can name the
    // cell.
    if (text.size() > 32767)
        throw Exception(QStringLiteral("Texte trop long pour une cellule (ligne %1, colonne %2).").arg(row).arg(col));
    // Written as a string even when it starts with "=": it is never read as a formula.
    Check(worksheet_write_string(ws, r, c, Utf8(text).constData(), formats.Get(style)), QStringLiteral("Cellule"));
}

} // namespace

// The order of the steps matters: refuse what can be refused early, fill the library's workbook,
// close it, which is when the file is written, and only then touch the target. The temporary file
// is removed on each failure after its creation.
void TWorkbook::SaveAs(const QString& path, bool replaceExisting) const
{
    if (sheets_.empty()) throw Exception(QStringLiteral("Le classeur n'a aucune feuille."));
    const QString target = QFileInfo(path).absoluteFilePath();
    // In the target's own folder, because rename cannot move a file from one file system to
    // another.
    const QString temporary = target + QStringLiteral(".tmp");
    QFile::remove(temporary);

    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Asked before the work is done, and again after it, since the file may have appeared in the
    // meantime.
    if (!replaceExisting && QFileInfo::exists(target))
        throw Exception(QStringLiteral("Le fichier %1 existe déjà.").arg(QDir::toNativeSeparators(path)));
    // A folder that does not take the file is told before anything is written, with its reason.
    if (QFileInfo(target).isDir()) RefuserEcriture(target, EISDIR);
    // Opens the temporary file just to get the system's reason for a refusal; the library itself
    // creates its file only at workbook_close, after all the work.
    const int essai = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (essai < 0) RefuserEcriture(target, errno);
    ::close(essai);
    // All options at zero keep the library's default mode, which accepts cells in any order. The
    // merges below are written ahead of the rows, and its constant_memory mode would not allow
    // that.
    lxw_workbook_options options = {};
    lxw_workbook* wb = workbook_new_opt(temporaryName.constData(), &options);
    if (!wb) {
        QFile::remove(temporary);
        throw Exception(QStringLiteral("Impossible de créer le classeur %1 : la mémoire manque.").arg(QDir::toNativeSeparators(path)));
    }

    std::vector<QByteArray> keep;  // picture data, alive until the file is written
    try {
        // One cache for all the sheets, since formats belong to the workbook.
        FormatCache formats(wb);
        for (const auto& sheet : sheets_) {
            const TWorksheet& s = *sheet;
            lxw_worksheet* ws = workbook_add_worksheet(wb, Utf8(s.name_).constData());
            // The library gives no sheet for a name it does not accept, a name already used among
            // them.
            if (!ws) throw Exception(QStringLiteral("Nom de feuille refusé : %1").arg(s.name_));

            for (auto it = s.columnWidths_.begin(); it != s.columnWidths_.end(); ++it)
                Check(worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr),
                      QStringLiteral("Largeur de colonne"));
            for (auto it = s.rowHeights_.begin(); it != s.rowHeights_.end(); ++it)
                Check(worksheet_set_row(ws, lxw_row_t(it.key() - 1), it.value(), nullptr), QStringLiteral("Hauteur de ligne"));
            if (s.margins_) {
                const TPageMargins& m = *s.margins_;
                // Margins are held in points and the library wants inches: 36 points give 0.5.
                worksheet_set_margins(ws, m.Left / 72, m.Right / 72, m.Top / 72, m.Bottom / 72);
                // worksheet_set_margins takes the four sides only, so the header and footer
                // distances are set in the structure.
                ws->margin_header = m.Header / 72;
                ws->margin_footer = m.Footer / 72;
            }
            // Merges come before the cells: the library writes an empty text in the top-left cell
            // and blanks in the others, and the loop below then puts the real value over it. In
            // the other order the value would be lost.
            for (const TCellRange& m : s.merges_)
                Check(worksheet_merge_range(ws, lxw_row_t(m.Row1 - 1), lxw_col_t(m.Col1 - 1), lxw_row_t(m.Row2 - 1),
                                            lxw_col_t(m.Col2 - 1), "", formats.Get(s.StyleAt(m.Row1, m.Col1))),
                      QStringLiteral("Fusion de cellules"));

            // Every cell that holds a value or lies in a formatted range, row by row.
            int lastRow = s.values_.empty() ? 0 : s.values_.rbegin()->first;
            // A format can reach below the last value. With a value in A1 and borders on B2:D3,
            // rows 1 to 3 are visited, row 1 up to column 1 and the others up to column 4.
            for (const auto& l : s.layers_) lastRow = std::max(lastRow, l.range.Row2);
            // The layers that cross the current row, sorted out once per row and not for each
            // cell. They stay in the order of layers_, which decides which one wins.
            std::vector<const TWorksheet::Layer*> here;
            for (int r = 1; r <= lastRow; ++r) {
                here.clear();
                int lastCol = 0;
                for (const auto& l : s.layers_)
                    if (r >= l.range.Row1 && r <= l.range.Row2) {
                        here.push_back(&l);
                        lastCol = std::max(lastCol, l.range.Col2);
                    }
                const auto rowIt = s.values_.find(r);
                // The columns of a row are sorted, so the last key is the rightmost cell; SetValue
                // sees to it that no row is empty.
                if (rowIt != s.values_.end()) lastCol = std::max(lastCol, rowIt->second.rbegin()->first);
                if (lastCol == 0) continue;
                for (int c = 1; c <= lastCol; ++c) {
                    TCellStyle style;
                    for (const auto* l : here)
                        if (c >= l->range.Col1 && c <= l->range.Col2) style.Apply(l->patch);
                    QVariant value;
                    if (rowIt != s.values_.end()) {
                        const auto v = rowIt->second.find(c);
                        if (v != rowIt->second.end()) value = v->second;
                    }
                    // Cells with neither style nor value are left out of the file, such as A2 in a
                    // sheet formatted from B2 on.
                    if (style.IsEmpty() && !value.isValid()) continue;
                    WriteCell(ws, formats, r, c, value, style);
                }
            }

            for (const auto& p : s.pictures_) {
                QImage img = p.image.convertToFormat(QImage::Format_ARGB32);
                // PNG stores its resolution in whole dots per metre, so exactly 96 dots per inch
                // cannot be written: 3780 makes 96.012.
                img.setDotsPerMeterX(3780);  // 96 dots per inch
                img.setDotsPerMeterY(3780);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                if (!img.save(&buffer, "PNG")) throw Exception(QStringLiteral("Image illisible."));
                // The vector may grow and move its QByteArray objects, but their bytes stay where
                // they are, so pointers given earlier remain good.
                keep.push_back(png);
                const double dpi = 3780 * 0.0254;
                lxw_image_options o = {};
                // Offsets are whole pixels from the corner of cell A1, where each picture is
                // anchored.
                o.x_offset = int32_t(std::lround(p.left * PixelsPerPoint));
                o.y_offset = int32_t(std::lround(p.top * PixelsPerPoint));
                // The library sizes a picture from its pixels and resolution, so the scale is the
                // wanted size over that natural size. For 72 points and an image 200 pixels wide:
                // 96 / 200 = 0.48, times 96.012 / 96 to make up for the rounded resolution.
                o.x_scale = p.width * PixelsPerPoint / img.width() * dpi / 96.0;
                o.y_scale = p.height * PixelsPerPoint / img.height() * dpi / 96.0;
                // The picture moves with its cells but keeps its size when rows or columns are
                // resized.
                o.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
                Check(worksheet_insert_image_buffer_opt(ws, 0, 0, reinterpret_cast<const unsigned char*>(keep.back().constData()),
                                                        size_t(keep.back().size()), &o),
                      QStringLiteral("Image"));
            }
        }
    } catch (...) {
        // The close frees the library's memory but also writes a file, so the removal has to come
        // after it. Its result is ignored: the first exception is the one to report.
        workbook_close(wb);
        QFile::remove(temporary);
        throw;
    }
    // Cleared so that a number found after the close comes from the close and not from an earlier
    // call.
    errno = 0;
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        // Saved before the removal, which may change errno.
        const int erreur = errno;
        QFile::remove(temporary);
        // When the system left no number, the refusal is told as a lack of permission.
        if (err == LXW_ERROR_CREATING_XLSX_FILE) RefuserEcriture(target, erreur != 0 ? erreur : EACCES);
        throw Exception(QStringLiteral("Impossible d'enregistrer le classeur « %1 » dans le dossier « %2 » : %3.")
                            .arg(QFileInfo(target).fileName(), QDir::toNativeSeparators(QFileInfo(target).absolutePath()),
                                 TexteErreurClasseur(err)));
    }
    if (QFileInfo::exists(target)) {
        if (!replaceExisting) {
            QFile::remove(temporary);
            throw Exception(QStringLiteral("Le fichier %1 existe déjà.").arg(QDir::toNativeSeparators(path)));
        }
        // Reached only with replaceExisting true and a finished temporary file.
        if (::unlink(QFile::encodeName(target).constData()) != 0) {
            const int erreur = errno;
            QFile::remove(temporary);
            RefuserEcriture(target, erreur);
        }
    }
    // Gives the finished file its real name; until here it exists only under the temporary one.
    if (::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0) {
        const int erreur = errno;
        QFile::remove(temporary);
        RefuserEcriture(target, erreur);
    }
}

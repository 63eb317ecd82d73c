/*
 * Shows the toolkit's file dialog for CFileDialog and keeps what was chosen. DoModal parses the
 * filter text into AfxFileFilter entries and prepares a non-native dialog with those filters, the
 * locale's dates and wide columns. Outside tests it runs the dialog modally and stores the
 * selected paths. In a test session it records every call and takes the next queued answer
 * instead, optionally showing the dialog just long enough to capture it. The path getters and the
 * POSITION walk read only the stored list.
 */
#include "platform/win/filedialog.h"

#include <cstdint>
#include <deque>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include "platform/core/paths.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/toolkit_hooks.h"
#include "platform/testing/toolkitwindows_p.h"
#include "platform/win/messages.h"
#include "platform/win/wnd.h"
#include "platform/win/wnd_p.h"

namespace {

// Answers queued for test sessions, oldest first; each DoModal in test mode takes one from the
// front.
std::deque<std::vector<CString>> &fileAnswers()
{
    static std::deque<std::vector<CString>> queue;
    return queue;
}

// Every test-mode DoModal appends one record here, whether it ends in IDOK or IDCANCEL.
std::vector<afxtest::FileDialogRecord> &fileRecords()
{
    static std::vector<afxtest::FileDialogRecord> list;
    return list;
}

// Takes its argument by value, so the caller's string is left untouched.
CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

// "a;b" -> the pieces that look like file patterns.
std::vector<CString> Patterns(const CString &text)
{
    std::vector<CString> patterns;
    int start = 0;
    // Uses <= so the piece after the last ";" is also read; for "*.srt; *.ass;" the final empty
    // piece holds neither "*" nor "." and is dropped, leaving "*.srt" and "*.ass".
    while (start <= text.GetLength()) {
        int end = text.Find(';', start);
        if (end < 0)
            end = text.GetLength();
        const CString piece = Trimmed(text.Mid(start, end - start));
        if (piece.Find('*') >= 0 || piece.Find('.') >= 0)
            patterns.push_back(piece);
        start = end + 1;
    }
    return patterns;
}

// Only ASCII letters and digits count: "txt" is accepted, while ".txt", "" and "Text files" are
// not.
bool IsExtension(const CString &text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// The toolkit reads the patterns from a filter's last bracketed group and, told to hide them,
// shows what stands before it: the description as the program wrote it.
QStringList QtFilters(const std::vector<AfxFileFilter> &filters)
{
    QStringList list;
    for (const AfxFileFilter &filter : filters) {
        QStringList patterns;
        for (const CString &pattern : filter.patterns)
            patterns << afx::ToQString(pattern);
        // Repeated patterns appear once: a description "Subtitles" with "*.srt" listed twice
        // becomes "Subtitles (*.srt)".
        patterns.removeDuplicates();
        list << afx::ToQString(filter.description) + " (" + patterns.join(' ') + ")";
    }
    return list;
}

// The file list's dates as the program's locale writes them; the toolkit's model writes them in
// the system's.
class ProgramLocaleDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Column 3 of QFileSystemModel is the modification date.
    static constexpr int kDateColumn = 3;
    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        // When the source is not a file-system model, the cast gives null and every cell falls
        // through to the source's own text.
        if (files && role == Qt::DisplayRole && index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(mapToSource(index)),
                                      QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// The name column takes the room the others leave, and they take what their texts need.
void GiveColumnsRoom(QFileDialog &dialog)
{
    constexpr int kWidth = 820, kHeight = 500;
    // The dialog is at least 820 by 500; a larger size hint is kept.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(kWidth, kHeight)));
    for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
        QHeaderView *header = view->header();
        // Without this the last column would take the spare width that the stretched name column
        // is meant to get.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// A test session's dialog is recorded once the toolkit has listed its folder, which it does on
// a thread of its own.
void WaitForTheFileList(QFileDialog &dialog)
{
    auto *files = dialog.findChild<QFileSystemModel *>();
    // Without the toolkit's file model there is nothing to wait for.
    if (!files)
        return;
    // Both sides go through cleanPath, so separators and trailing slashes don't stop the folder
    // matching.
    const QString folder = QDir::cleanPath(dialog.directory().absolutePath());
    bool bListed = false;
    const QMetaObject::Connection listed =
        QObject::connect(files, &QFileSystemModel::directoryLoaded, [&](const QString &path) {
            // Once the folder has been listed, the flag stays set even if other folders load
            // afterwards.
            bListed = bListed || QDir::cleanPath(path) == folder;
        });
    constexpr int kLimitMs = 5000;
    // Five seconds at most, so a folder that is never listed cannot hang the session.
    const QDeadlineTimer deadline(kLimitMs);
    while (!bListed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // The lambda captures locals by reference, so it is disconnected before they go out of scope
    // while the listing thread may still signal.
    QObject::disconnect(listed);
    // One more pass handles whatever the listing queued before the window is recorded.
    QCoreApplication::processEvents();
}

} // namespace

std::vector<AfxFileFilter> AfxParseFileFilter(LPCTSTR lpszFilter)
{
    std::vector<AfxFileFilter> filters;
    if (!lpszFilter)
        return filters;
    const CString text = lpszFilter;
    int start = 0;
    // For "Text (*.txt)|*.txt|All|*.*||" the first bar is at 12 and the next at 18, giving {"Text
    // (*.txt)", "*.txt"} and start 19; then {"All", "*.*"} and start 27, where a bar at the start
    // ends the loop.
    while (start < text.GetLength()) {
        const int bar = text.Find('|', start);
        if (bar < 0 || bar == start)
            break; // no patterns follow, or "||" ends the filter
        int end = text.Find('|', bar + 1);
        // A last pattern list with no closing bar runs to the end of the text.
        if (end < 0)
            end = text.GetLength();
        filters.push_back(
            {Trimmed(text.Mid(start, bar - start)), Patterns(text.Mid(bar + 1, end - bar - 1))});
        start = end + 1;
    }
    return filters;
}

IMPLEMENT_DYNAMIC(CFileDialog, CObject)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd *pParentWnd, DWORD, BOOL)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""), m_strFilter(lpszFilter ? lpszFilter : "")
{
    // The filter and default-extension pointers point into this object's own strings, which is one
    // reason copying is deleted; a null argument stays null rather than pointing to an empty
    // string.
    m_ofn = OPENFILENAME{sizeof(OPENFILENAME),
                         pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                         lpszFilter ? static_cast<LPCTSTR>(m_strFilter) : nullptr,
                         nullptr,
                         0,
                         nullptr,
                         nullptr,
                         dwFlags,
                         lpszDefExt ? static_cast<LPCTSTR>(m_strDefExt) : nullptr};
}

INT_PTR CFileDialog::DoModal()
{
    // Cleared first, so the getters never show a previous call's choice when this one is
    // cancelled.
    m_arrChosen.clear();
    // A save dialog is always single-choice, whatever the flags say.
    const bool multi = m_bOpenFileDialog && (m_ofn.Flags & OFN_ALLOWMULTISELECT);
    // Read from m_ofn, so a filter the caller put there after construction is the one used.
    const std::vector<AfxFileFilter> filters = AfxParseFileFilter(m_ofn.lpstrFilter);
    const CString initialDir = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    // The dialog as the learner sees it, in the program's language.
    auto prepare = [&](QFileDialog &dialog) {
        // The proxy model and the header changes need the toolkit's own widgets, which a native
        // dialog does not have.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setProxyModel(new ProgramLocaleDates(&dialog));
        if (m_ofn.lpstrTitle)
            dialog.setWindowTitle(afx::ToQString(m_ofn.lpstrTitle));
        dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(multi               ? QFileDialog::ExistingFiles
                           : m_bOpenFileDialog ? QFileDialog::ExistingFile
                                               : QFileDialog::AnyFile);
        if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!initialDir.IsEmpty())
            dialog.setDirectory(QString::fromStdString(ToOsPath(initialDir)));
        if (!m_strFileName.IsEmpty())
            dialog.selectFile(afx::ToQString(m_strFileName));
        if (!filters.empty())
            dialog.setNameFilters(QtFilters(filters));
        // A default extension that is a real one ("txt", not a description) is added to typed
        // names without one.
        if (IsExtension(m_strDefExt))
            dialog.setDefaultSuffix(afx::ToQString(m_strDefExt));
        GiveColumnsRoom(dialog);
    };
    QWidget *owner = m_ofn.hwndOwner ? afx::Widget(m_ofn.hwndOwner) : nullptr;
    if (afxtest::IsTestMode()) {
        if (afxtest::ToolkitWindowsShown()) {
            QFileDialog dialog(owner);
            prepare(dialog);
            dialog.show();
            WaitForTheFileList(dialog);
            afx::RecordToolkitWindow("file dialog", &dialog);
            dialog.hide();
        }
        // Recorded before an answer is looked for, so cancelled calls are recorded too.
        fileRecords().push_back({m_bOpenFileDialog, m_ofn.Flags, m_strDefExt, m_strFileName,
                                 initialDir, filters, m_ofn.hwndOwner});
        if (fileAnswers().empty())
            return IDCANCEL;
        std::vector<CString> paths = std::move(fileAnswers().front());
        fileAnswers().pop_front();
        // A single-choice dialog keeps only the first path of a longer answer; an empty answer
        // means the user cancelled.
        if (!multi && paths.size() > 1)
            paths.resize(1);
        m_arrChosen = std::move(paths);
        return m_arrChosen.empty() ? IDCANCEL : IDOK;
    }

    QFileDialog dialog(owner);
    prepare(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    for (const QString &file : dialog.selectedFiles())
        m_arrChosen.push_back(FromOsPath(file.toStdString()));
    return m_arrChosen.empty() ? IDCANCEL : IDOK;
}

CString CFileDialog::GetPathName() const
{
    return m_arrChosen.empty() ? CString() : m_arrChosen.front();
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    // Only "\" separates folders: ReverseFind gives -1 without one, so the whole path is returned;
    // "C:\a\b.srt" gives "b.srt".
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // "b.tar.gz" gives "gz"; "README" gives an empty extension.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // "b.tar.gz" gives the title "b.tar"; a name with no dot is returned whole.
    return dot < 0 ? name : name.Left(dot);
}

// A position is the 1-based index of the next path.
POSITION CFileDialog::GetStartPosition() const
{
    // The positions start at 1, so null stays free to mean that no paths remain.
    return m_arrChosen.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(1));
}

CString CFileDialog::GetNextPathName(POSITION &pos) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(pos);
    // Null, or a position past the last path, ends the walk with an empty string.
    if (index == 0 || index > m_arrChosen.size()) {
        pos = nullptr;
        return CString();
    }
    // With two paths, position 1 returns the first and moves to 2, and position 2 returns the
    // second and sets pos to null.
    pos = index < m_arrChosen.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_arrChosen[index - 1];
}

// An empty vector makes the matching DoModal return IDCANCEL.
void afxtest::QueueFileDialogAnswer(std::vector<CString> paths)
{
    fileAnswers().push_back(std::move(paths));
}

const std::vector<afxtest::FileDialogRecord> &afxtest::FileDialogs()
{
    return fileRecords();
}

void afxtest::ClearFileDialogs()
{
    fileRecords().clear();
    fileAnswers().clear();
}

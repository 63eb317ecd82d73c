/*
 * Binds a document view to a rich edit window and drives its printing. The view lends its own
 * window handle to an embedded control object. It keeps cached character and paragraph formats of
 * the selection; the caches are refetched only after a selection change or an edit through the
 * view. For printing, DoPreparePrinting builds an AfxPrintJob that the CPrintInfo then owns, and
 * PrintJob sends a copy of the widget's document to a preview, to a whole PDF file, or to a
 * printer. A failure is recorded on the job, where AfxPrintJobFailed reads it. A test hook can
 * redirect every print into a file.
 */
#include <memory>

#include <QBuffer>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>

#include "platform/core/paths.h"
#include "platform/core/wholefile.h"
#include "platform/richedit/printjob.h"
#include "platform/richedit/richedit.h"
#include "platform/richedit/richeditwidget_p.h"
#include "platform/testing/hooks.h"
#include "platform/testing/printing.h"

using namespace afx;

namespace {

QString &printFile()
{
    // Shared by SetPrintToFile, DoPreparePrinting and PrintJob; an empty value means printing is
    // not redirected.
    static QString file;
    return file;
}

// A job printed into a file (PDF) is made in memory and written whole, so that a file that
// cannot be written (a read-only or missing folder, a folder in its place, a full disk) is
// told and never left in part. TRUE when the file was written.
BOOL PrintFileWhole(QTextDocument *document, const QPrinter &printer, const CString &strPath)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        document->print(&writer);
    }
    CWholeFile file;
    // The file is opened only after the PDF is complete in memory, so a failure while rendering
    // never touches the disk.
    if (!file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    file.Write(pdf.data().constData(), UINT(pdf.data().size()));
    return file.Commit();
}

} // namespace

void afxtest::SetPrintToFile(const char *osPath)
{
    printFile() = QString::fromUtf8(osPath ? osPath : "");
}

struct AfxPrintJob
{
    std::unique_ptr<QPrinter> printer;
    bool bFailed = false;
    CString strOutputFile; // the print file, empty for a printer
};

BOOL AfxPrintJobFailed(const CPrintInfo *pInfo, CString *pstrFile)
{
    // With a null pInfo or no job, this reports FALSE and an empty file name.
    const AfxPrintJob *pJob = pInfo ? pInfo->m_pJob : nullptr;
    if (pstrFile)
        *pstrFile = pJob ? pJob->strOutputFile : CString();
    return pJob && pJob->bFailed ? TRUE : FALSE;
}

CPrintInfo::~CPrintInfo()
{
    // A CPrintInfo owns its job; DoPreparePrinting replaces it by deleting the old one first.
    delete m_pJob;
}

// ---- CRichEditView -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRichEditView, CView)

BEGIN_MESSAGE_MAP(CRichEditView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(EN_SELCHANGE, &CRichEditView::OnSelChange)
    ON_COMMAND(ID_FILE_PRINT, &CRichEditView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CRichEditView::OnFilePrintPreview)
END_MESSAGE_MAP()

CRichEditView::~CRichEditView()
{
    // m_ctrl only borrows the view's handle, and it is cleared so that m_ctrl does not keep it
    // once the view is gone.
    m_ctrl.m_hWnd = nullptr;
}

CRichEditCtrl &CRichEditView::GetRichEditCtrl() const
{
    // The handle is refreshed on every call so that m_ctrl follows the view's current window, even
    // from a const method.
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}

BOOL CRichEditView::PreCreateWindow(CREATESTRUCT &cs)
{
    if (!CView::PreCreateWindow(cs))
        return FALSE;
    // This is the same window class that CRichEditCtrl::Create uses, so the view's window answers
    // the control's messages.
    cs.lpszClass = "RichEdit20A";
    cs.style |=
        WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_NOHIDESEL;
    return TRUE;
}

int CRichEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    CRichEditCtrl &ctrl = GetRichEditCtrl();
    // ENM_SELCHANGE makes the control send EN_SELCHANGE, which is reflected to OnSelChange and
    // marks the format caches stale.
    ctrl.SetEventMask(ENM_SELCHANGE | ENM_CHANGE | ENM_SCROLL);
    ctrl.SetTargetDevice(nullptr, 0); // the view wraps its text at the window edge
    return 0;
}

void CRichEditView::OnDestroy()
{
    CView::OnDestroy();
    m_ctrl.m_hWnd = nullptr;
}

CHARFORMAT2 &CRichEditView::GetCharFormatSelection()
{
    // The cache is refetched only when it is marked stale, and the reference returned points at
    // the member, not at a copy.
    if (m_bSyncCharFormat) {
        m_charformat.cbSize = sizeof(CHARFORMAT2);
        GetRichEditCtrl().GetSelectionCharFormat(m_charformat);
        m_bSyncCharFormat = FALSE;
    }
    return m_charformat;
}

PARAFORMAT2 &CRichEditView::GetParaFormatSelection()
{
    if (m_bSyncParaFormat) {
        m_paraformat.cbSize = sizeof(PARAFORMAT2);
        GetRichEditCtrl().GetParaFormat(m_paraformat);
        m_bSyncParaFormat = FALSE;
    }
    return m_paraformat;
}

void CRichEditView::SetCharFormat(CHARFORMAT2 cf)
{
    GetRichEditCtrl().SetSelectionCharFormat(cf);
    // The cache is marked stale instead of being overwritten with cf, so the next read returns
    // what the control actually applied.
    m_bSyncCharFormat = TRUE;
}

void CRichEditView::SetParaFormat(PARAFORMAT2 &pf)
{
    GetRichEditCtrl().SetParaFormat(pf);
    m_bSyncParaFormat = TRUE;
}

void CRichEditView::OnCharEffect(DWORD dwMask, DWORD dwEffect)
{
    CHARFORMAT2 cf = GetCharFormatSelection();
    // When the mask bit is clear the selection is mixed, and the effect is turned on for all of
    // it; for example, with partly bold text, Bold makes everything bold.
    if (cf.dwMask & dwMask) // the whole selection agrees: flip it
        cf.dwEffects ^= dwEffect;
    else
        cf.dwEffects |= dwEffect;
    // Only this attribute is sent, so the selection's other character attributes stay as they are.
    cf.dwMask = dwMask;
    SetCharFormat(cf);
}

void CRichEditView::OnUpdateCharEffect(CCmdUI *pCmdUI, DWORD dwMask, DWORD dwEffect)
{
    const CHARFORMAT2 &cf = GetCharFormatSelection();
    // A check state of 2 is the indeterminate state, shown when the selection is mixed for this
    // attribute.
    pCmdUI->SetCheck((cf.dwMask & dwMask) ? ((cf.dwEffects & dwEffect) ? 1 : 0) : 2);
}

void CRichEditView::OnParaAlign(WORD wAlign)
{
    PARAFORMAT2 pf = GetParaFormatSelection();
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = wAlign;
    SetParaFormat(pf);
}

void CRichEditView::OnColorPick(COLORREF cr)
{
    CHARFORMAT2 cf = GetCharFormatSelection();
    cf.dwMask = CFM_COLOR;
    // COLORREF(-1) selects the automatic colour. Replacing dwEffects as a whole is harmless
    // because the mask limits the change to colour.
    if (cr == COLORREF(-1)) {
        cf.dwEffects = CFE_AUTOCOLOR;
    } else {
        cf.dwEffects &= ~DWORD(CFE_AUTOCOLOR);
        cf.crTextColor = cr;
    }
    SetCharFormat(cf);
}

void CRichEditView::OnSelChange(NMHDR *, LRESULT *pResult)
{
    m_bSyncCharFormat = m_bSyncParaFormat = TRUE;
    if (pResult)
        *pResult = 0;
}

BOOL CRichEditView::OnMouseWheel(UINT, short, CPoint)
{
    Default(); // the control scrolls
    return TRUE;
}

// ---- printing ------------------------------------------------------------------------------

BOOL CRichEditView::OnPreparePrinting(CPrintInfo *pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CRichEditView::OnBeginPrinting(CDC *, CPrintInfo *)
{}

void CRichEditView::OnEndPrinting(CDC *, CPrintInfo *)
{}

BOOL CRichEditView::DoPreparePrinting(CPrintInfo *pInfo)
{
    auto job = std::make_unique<AfxPrintJob>();
    job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A print file takes precedence over everything else, even in test mode, so tests can print
    // into PDFs.
    if (!printFile().isEmpty()) {
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setOutputFileName(printFile());
    } else if (afxtest::IsTestMode()) {
        return FALSE; // no printer dialog in a test session
    } else if (!pInfo->m_bDirect && !pInfo->m_bPreview) {
        // The dialog is shown only for ordinary printing; direct printing and preview use the
        // default printer settings.
        QPrintDialog dialog(job->printer.get(), Widget(m_hWnd));
        if (dialog.exec() != QDialog::Accepted)
            return FALSE;
    }
    // On each early return the unique_ptr frees the new job; only on success does pInfo take
    // ownership, after dropping any job it held before.
    delete pInfo->m_pJob;
    pInfo->m_pJob = job.release();
    return TRUE;
}

// Direct printing is the same handler reached by ID_FILE_PRINT_DIRECT: the command being
// processed, by this view or by the frame that routed it, tells which.
void CRichEditView::OnFilePrint()
{
    auto isDirect = [](CWnd *wnd) {
        const MSG *msg = wnd ? wnd->GetCurrentMessage() : nullptr;
        return msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT;
    };
    PrintJob(isDirect(this) || isDirect(GetTopLevelParent()) ? ID_FILE_PRINT_DIRECT
                                                             : ID_FILE_PRINT);
}

void CRichEditView::OnFilePrintPreview()
{
    PrintJob(ID_FILE_PRINT_PREVIEW);
}

void CRichEditView::PrintJob(UINT nCommand)
{
    // Only a RichEditWidget can print, so any other widget makes the command do nothing.
    auto *widget = dynamic_cast<RichEditWidget *>(Widget(m_hWnd));
    if (!widget)
        return;
    CPrintInfo info;
    info.m_bDirect = nCommand == ID_FILE_PRINT_DIRECT;
    info.m_bPreview = nCommand == ID_FILE_PRINT_PREVIEW;
    if (!OnPreparePrinting(&info) || !info.m_pJob)
        return;
    QPrinter *printer = info.m_pJob->printer.get();
    // The page's paintable area, in printer pixels, sizes both the drawing context and m_rectDraw.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    CDC dc;
    dc.m_hDC = CDC::AfxCreateContext(printer->resolution(), printer->resolution(), page.width(),
                                     page.height(), true);
    info.m_rectDraw = CRect(0, 0, page.width(), page.height());
    OnBeginPrinting(&dc, &info);
    QPointer<RichEditWidget> guard(widget);
    // With a print file set, a preview request falls through to the PDF branch, because the
    // printer was set to PDF output.
    if (info.m_bPreview && printFile().isEmpty()) {
        QPrintPreviewDialog preview(printer, widget);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, widget,
                         [widget](QPrinter *p) { widget->PrintCopy()->print(p); });
        preview.exec();
    } else if (printer->outputFormat() == QPrinter::PdfFormat
               && !printer->outputFileName().isEmpty()) {
        AfxPrintJob &job = *info.m_pJob;
        // The file name is recorded before printing so that AfxPrintJobFailed can report it
        // whether or not the print succeeds.
        job.strOutputFile = FromOsPath(printer->outputFileName().toStdString());
        job.bFailed = !PrintFileWhole(widget->PrintCopy().get(), *printer, job.strOutputFile);
    } else {
        widget->PrintCopy()->print(printer);
        // Printing to a device counts as failed only when the printer reports its Error state.
        info.m_pJob->bFailed = printer->printerState() == QPrinter::Error;
    }
    OnEndPrinting(&dc, &info);
    // The context created above is released after OnEndPrinting, so the hooks can use it until
    // then.
    CDC::AfxDeleteContext(dc.m_hDC);
    dc.m_hDC = nullptr;
}

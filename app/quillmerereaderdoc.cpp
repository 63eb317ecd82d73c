#include "app/quillmerereaderdoc.h"

IMPLEMENT_DYNCREATE(CQuillmereReaderDoc, CDocument)

BEGIN_MESSAGE_MAP(CQuillmereReaderDoc, CDocument)
END_MESSAGE_MAP()

BOOL CQuillmereReaderDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    SetTitle("未载入文件");
    return TRUE;
}

// A document file is neither read nor written.
void CQuillmereReaderDoc::Serialize(CArchive &)
{}

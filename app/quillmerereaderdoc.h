#pragma once
// The document of the single-document template. It only names the window: the program's data
// live in theApp and in the database files, never in a document file.

#include "platform/platform.h"

class CQuillmereReaderDoc : public CDocument
{
    DECLARE_DYNCREATE(CQuillmereReaderDoc)
public:
    CQuillmereReaderDoc() = default;
    BOOL OnNewDocument() override;
    void Serialize(CArchive &ar) override;

    DECLARE_MESSAGE_MAP()
};

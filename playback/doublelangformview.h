#pragma once
// The bilingual view: the whole talk as numbered entries, each the English line with the Chinese
// line under it, following the current sentence; a double-clicked word is looked up in the
// word-detail pane.

#include "platform/platform.h"
#include "resources/resource.h"

class CDoubleLangFormView : public CFormView
{
    DECLARE_DYNCREATE(CDoubleLangFormView)
public:
    enum { IDD = IDD_DOUBLELANG_FORM };
    // Blanks that start an entry's Chinese line, under the number and its point: two for the
    // entries 1 to 10, four after them.
    static constexpr const char *kShortIndent = "  ";
    static constexpr const char *kLongIndent = "    ";

    CDoubleLangFormView();

    CWnd m_list;          // 1015, a list control kept empty and hidden
    CRichEditCtrl m_edit; // 1014

    // Builds the entries from the subtitle model, shows them in the program's format and starts
    // following (timer 100) from sentence 0.
    void LoadBilingualText();
    // Re-applies the text format when the program's colour version has moved on.
    void RefreshColors();
    // The program's font and colours on the whole text, always bold; the caret goes to 0.
    void ApplyTextFormat();

    BOOL PreTranslateMessage(MSG *pMsg) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);

    // The sentence index followed last (0 after each load).
    int m_nLastSentence = 0;

protected:
    void DoDataExchange(CDataExchange *pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    // Timer 100: selects the entry before the current one and scrolls with playback.
    void FollowCurrentSentence();
    // Timer 200: the double-clicked selection, trimmed, in the word-detail pane.
    void LookUpSelection();
};

#pragma once
// What tests use to answer colour dialogs: the next dialog chooses the queued colour; a queued
// CLR_INVALID cancels it, and so does a dialog without a queued answer. Each dialog shown is
// recorded with the colour it started from.

#include <vector>

#include "platform/core/types.h"

namespace afxtest {

struct ColorDialogRecord
{
    COLORREF initial;
    HWND owner;
};
void QueueColorDialogAnswer(COLORREF color);
const std::vector<ColorDialogRecord> &ColorDialogs();
void ClearColorDialogs();

} // namespace afxtest

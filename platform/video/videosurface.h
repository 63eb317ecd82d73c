#pragma once
// The video surface of a window. A video decoder fills its frame buffer from the decoder's own
// threads; the window paints the latest complete frame, aspect-fitted on black, on the
// user-interface thread. This works with any display, offscreen included, and follows the
// window when it is moved to another parent (a docked pane, a full-screen window).

#include <cstdint>
#include <memory>

#include "platform/core/types.h"

class CVideoSurface
{
public:
    CVideoSurface();
    ~CVideoSurface();
    CVideoSurface(const CVideoSurface &) = delete;
    CVideoSurface &operator=(const CVideoSurface &) = delete;

    // Decoder side; callable from any thread, one decoder at a time.
    //
    // Frames are 32-bit pixels 0xXXRRGGBB in native byte order (the top byte is ignored).
    // Configure prepares the buffers for frames of the given size and gives back the row pitch
    // in bytes and the number of rows to allocate for; FALSE when the size is zero or too
    // large to hold, in which case no frame can be written.
    BOOL Configure(unsigned nWidth, unsigned nHeight, unsigned &nPitch, unsigned &nLines);
    // Prepares for frames in planar YUV 4:2:0 (Y, then U and V at half size each way) of the
    // given size; gives back each plane's row pitch in bytes and rows to allocate for. Such
    // frames are converted on presenting, scaled to the size the window shows them at, so the
    // window paints them unscaled. FALSE as for Configure.
    BOOL ConfigureYuv(unsigned nWidth, unsigned nHeight, unsigned nPitches[3], unsigned nLines[3]);
    // The buffer the next frame is written into; valid until PresentFrame. nullptr before
    // Configure succeeded. For planar frames, the first plane; LockPlanes gives all three.
    void *LockFrame();
    void LockPlanes(void *planes[3]);
    // The frame written since LockFrame is complete: it becomes the one the window paints.
    void PresentFrame();
    // The stream ended: the buffers are released and the window paints black.
    void Reset();

    // Frames presented since the surface was made.
    std::uint64_t GetFrameCount() const;
    // Size of the latest presented frame (for planar frames, the size they were scaled to);
    // FALSE while there is none.
    BOOL GetFrameSize(unsigned &nWidth, unsigned &nHeight) const;

    struct Impl;

private:
    friend class VideoSurfacePainter;
    std::unique_ptr<Impl> m_impl;
};

// The surface of a window, made on first request and painted by that window from then on.
// The same window always gives the same surface. The window and every holder of the pointer
// share it, so a decoder may keep writing after the window is gone. nullptr for a handle that
// is not a window.
std::shared_ptr<CVideoSurface> AfxGetVideoSurface(HWND hWnd);

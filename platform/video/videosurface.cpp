#include "platform/video/videosurface.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "platform/win/wnd_p.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// Larger frames are refused rather than allocated (8K UHD fits).
constexpr unsigned kMaxSide = 8192;

const char *const kPainterName = "quill_video_surface";

// How long after the latest frame the picture counts as still, in milliseconds.
constexpr int kSettleMs = 250;

} // namespace

// A frame of 32-bit pixels with its size; buffers travel between the decoder and the window
// with the size of the frame they hold.
struct PixelFrame
{
    std::vector<std::uint32_t> pixels;
    unsigned width = 0;
    unsigned height = 0;
    unsigned pitchPixels = 0; // row length, in pixels; a multiple of sixteen
    bool opaque = false;      // every top byte is 0xFF already

    // Rows are whole blocks of sixteen pixels: converters write such blocks.
    void reserve(unsigned nWidth, unsigned nHeight, unsigned nLines)
    {
        pitchPixels = (nWidth + 15) / 16 * 16;
        if (pixels.size() != size_t(pitchPixels) * nLines)
            pixels.assign(size_t(pitchPixels) * nLines, 0);
        width = nWidth;
        height = nHeight;
    }
};

struct ShownFrame;

// The decoder writes into the back buffer between LockFrame and PresentFrame without holding
// the lock; PresentFrame swaps it with the front buffer under the lock, and the window takes a
// new front buffer in exchange for the one it painted before, also under the lock. So the two
// threads never touch the same buffer at once, and no frame is copied on its way.
//
// Planar frames are written into their own buffer and converted into the back buffer on
// presenting, on the decoder's thread, at the size the window shows them at: the window then
// paints them without scaling, and the user-interface thread neither converts nor scales.
struct CVideoSurface::Impl
{
    mutable std::mutex mutex;
    PixelFrame back;
    PixelFrame front;
    unsigned width = 0; // size of configured 32-bit frames; 0 for planar ones
    unsigned height = 0;
    unsigned lines = 0;
    bool hasFrame = false;   // a frame was presented since the buffers were made
    unsigned shownWidth = 0; // size of the latest presented frame
    unsigned shownHeight = 0;
    std::uint64_t frames = 0;
    // Wakes the window's painter on the user-interface thread; -1 while there is no painter.
    // A plain descriptor rather than a posted toolkit event, so that the hand-over between
    // the threads is visible to the thread sanitizer too.
    int wakeFd = -1;
    // The window's size in pixels as width << 32 | height, 0 while unknown; set by the window,
    // read by the decoder for each planar frame.
    std::atomic<std::uint64_t> viewSize{0};

    // Planar frames: the three planes one after the other, their size and layout. The decoder
    // alone uses them and the scaler.
    std::vector<std::uint8_t> yuv;
    unsigned yuvWidth = 0;
    unsigned yuvHeight = 0;
    int yuvPitch[3] = {};
    size_t yuvOffset[3] = {};
    SwsContext *scaler = nullptr;

    ~Impl() { sws_freeContext(scaler); }
    // The largest size of the frame's shape that fits the window, as the window paints it;
    // the frame's own size while the window's is unknown.
    QSize fitToView(QSize frame) const
    {
        const std::uint64_t view = viewSize.load(std::memory_order_relaxed);
        if (const QSize area(int(view >> 32), int(view & 0xFFFFFFFFu)); !area.isEmpty())
            frame.scale(area, Qt::KeepAspectRatio);
        return frame;
    }
    void clearLocked();
    // Converts the planar frame into the back buffer at the size the window shows it at.
    void convertYuv();
    void requestRepaintLocked();
    // Hands over the front buffer when it holds a frame newer than the one in `shown`,
    // taking that buffer in exchange; true when it did.
    bool takeFrontLocked(ShownFrame &shown);
};

CVideoSurface::CVideoSurface() : m_impl(std::make_unique<Impl>())
{}

CVideoSurface::~CVideoSurface() = default;

void CVideoSurface::Impl::clearLocked()
{
    hasFrame = false;
    back = PixelFrame();
    front = PixelFrame();
    width = height = lines = 0;
    yuv.clear();
    yuvWidth = yuvHeight = 0;
}

BOOL CVideoSurface::Configure(unsigned nWidth, unsigned nHeight, unsigned &nPitch, unsigned &nLines)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->clearLocked();
    nPitch = nLines = 0;
    if (nWidth == 0 || nHeight == 0 || nWidth > kMaxSide || nHeight > kMaxSide)
        return FALSE;
    // Aligned rows and a few spare rows: decoders may write whole aligned blocks.
    m_impl->width = nWidth;
    m_impl->height = nHeight;
    m_impl->lines = (nHeight + 15) / 16 * 16;
    m_impl->back.reserve(nWidth, nHeight, m_impl->lines);
    nPitch = m_impl->back.pitchPixels * 4;
    nLines = m_impl->lines;
    return TRUE;
}

BOOL CVideoSurface::ConfigureYuv(unsigned nWidth, unsigned nHeight, unsigned nPitches[3],
                                 unsigned nLines[3])
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->clearLocked();
    for (int i = 0; i < 3; ++i)
        nPitches[i] = nLines[i] = 0;
    if (nWidth == 0 || nHeight == 0 || nWidth > kMaxSide || nHeight > kMaxSide)
        return FALSE;
    // Rows aligned to 32 bytes, whole blocks of 16 rows (8 in the half-size planes).
    const unsigned lumaLines = (nHeight + 15) / 16 * 16;
    size_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        const unsigned planeWidth = i == 0 ? nWidth : (nWidth + 1) / 2;
        nPitches[i] = (planeWidth + 31) / 32 * 32;
        nLines[i] = i == 0 ? lumaLines : lumaLines / 2;
        m_impl->yuvPitch[i] = int(nPitches[i]);
        m_impl->yuvOffset[i] = offset;
        offset += size_t(nPitches[i]) * nLines[i];
    }
    m_impl->yuv.assign(offset, 0);
    m_impl->yuvWidth = nWidth;
    m_impl->yuvHeight = nHeight;
    return TRUE;
}

void *CVideoSurface::LockFrame()
{
    void *planes[3] = {};
    LockPlanes(planes);
    return planes[0];
}

void CVideoSurface::LockPlanes(void *planes[3])
{
    std::lock_guard lock(m_impl->mutex);
    Impl &d = *m_impl;
    for (int i = 0; i < 3; ++i)
        planes[i] = d.yuv.empty() ? nullptr : d.yuv.data() + d.yuvOffset[i];
    if (d.width > 0) {
        // The buffer the window gave back may hold a frame of an earlier size.
        d.back.reserve(d.width, d.height, d.lines);
        d.back.opaque = false;
        planes[0] = d.back.pixels.data();
    }
}

void CVideoSurface::Impl::convertYuv()
{
    const QSize size = fitToView(QSize(int(yuvWidth), int(yuvHeight)));
    const unsigned outWidth = std::clamp(unsigned(size.width()), 1u, kMaxSide);
    const unsigned outHeight = std::clamp(unsigned(size.height()), 1u, kMaxSide);
    // The fast two-tap filter: half the cost of a bicubic one, as sharp for pictures scaled by
    // more than half, and far better than the window's own per-frame scaling it replaces.
    scaler = sws_getCachedContext(scaler, int(yuvWidth), int(yuvHeight), AV_PIX_FMT_YUV420P,
                                  int(outWidth), int(outHeight), AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR,
                                  nullptr, nullptr, nullptr);
    if (!scaler)
        return;
    back.reserve(outWidth, outHeight, (outHeight + 1) / 2 * 2); // rows go in pairs
    const std::uint8_t *const source[3] = {yuv.data() + yuvOffset[0], yuv.data() + yuvOffset[1],
                                           yuv.data() + yuvOffset[2]};
    std::uint8_t *const target[1] = {reinterpret_cast<std::uint8_t *>(back.pixels.data())};
    const int targetPitch[1] = {int(back.pitchPixels * 4)};
    sws_scale(scaler, source, yuvPitch, 0, int(yuvHeight), target, targetPitch);
    back.opaque = true; // the converter fills the top byte of pixels without one in
}

void CVideoSurface::PresentFrame()
{
    Impl &d = *m_impl;
    // Only the decoder changes the planar buffer, so it is read here without the lock.
    if (!d.yuv.empty())
        d.convertYuv();
    std::lock_guard lock(d.mutex);
    if (d.back.pixels.empty())
        return;
    std::swap(d.back, d.front);
    d.hasFrame = true;
    d.shownWidth = d.front.width;
    d.shownHeight = d.front.height;
    ++d.frames;
    d.requestRepaintLocked();
}

void CVideoSurface::Reset()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->clearLocked();
    m_impl->requestRepaintLocked();
}

std::uint64_t CVideoSurface::GetFrameCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->frames;
}

BOOL CVideoSurface::GetFrameSize(unsigned &nWidth, unsigned &nHeight) const
{
    std::lock_guard lock(m_impl->mutex);
    nWidth = m_impl->hasFrame ? m_impl->shownWidth : 0;
    nHeight = m_impl->hasFrame ? m_impl->shownHeight : 0;
    return m_impl->hasFrame;
}

// The frame a window paints, with the buffer it is painted from.
struct ShownFrame
{
    PixelFrame frame;
    std::uint64_t number = 0; // the surface's frame count when it was taken
    QImage image;             // over frame's pixels; null while there is no frame
};

bool CVideoSurface::Impl::takeFrontLocked(ShownFrame &shown)
{
    if (!hasFrame) {
        shown.image = QImage();
        return false;
    }
    if (shown.number == frames && !shown.image.isNull())
        return false;
    std::swap(shown.frame, front);
    shown.number = frames;
    PixelFrame &frame = shown.frame;
    if (!frame.opaque) {
        // The format wants an opaque top byte; decoders may leave it undefined. Rows are whole
        // blocks of eight pixels, which the compiler turns into a few vector operations.
        std::uint32_t *pixel = frame.pixels.data();
        const size_t count = size_t(frame.pitchPixels) * frame.height;
        for (size_t i = 0; i < count; i += 8)
            for (size_t k = 0; k < 8; ++k)
                pixel[i + k] |= 0xFF000000u;
    }
    shown.image = QImage(reinterpret_cast<const uchar *>(frame.pixels.data()), int(frame.width),
                         int(frame.height), qsizetype(frame.pitchPixels) * 4, QImage::Format_RGB32);
    return true;
}

// Paints the surface in place of its window's own drawing and repaints it when a frame
// arrives. A child of the window, so it lives exactly as long as the window.
class VideoSurfacePainter : public QObject
{
public:
    VideoSurfacePainter(QWidget *widget, std::shared_ptr<CVideoSurface> surface)
        : QObject(widget), m_widget(widget), m_surface(std::move(surface))
    {
        setObjectName(kPainterName);
        widget->installEventFilter(this);
        shareViewSize();
        m_settled.setSingleShot(true);
        connect(&m_settled, &QTimer::timeout, this, &VideoSurfacePainter::settle);
        const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (fd < 0)
            return; // frames are then painted with the window's next repaint
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this, fd] {
            std::uint64_t count = 0;
            while (read(fd, &count, sizeof count) > 0) {
            }
            repaintForFrame();
        });
        std::lock_guard lock(m_surface->m_impl->mutex);
        m_surface->m_impl->wakeFd = fd;
    }

    ~VideoSurfacePainter() override
    {
        int fd = -1;
        {
            std::lock_guard lock(m_surface->m_impl->mutex);
            fd = std::exchange(m_surface->m_impl->wakeFd, -1);
        }
        delete m_notifier;
        if (fd >= 0)
            close(fd);
    }

    const std::shared_ptr<CVideoSurface> &surface() const { return m_surface; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Resize)
            shareViewSize();
        if (watched != m_widget || event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        bool newFrame = false;
        {
            std::lock_guard lock(m_surface->m_impl->mutex);
            newFrame = m_surface->m_impl->takeFrontLocked(m_shown);
        }
        const QImage &frame = m_shown.image;
        const QRegion &region = static_cast<QPaintEvent *>(event)->region();
        QPainter painter(m_widget);
        const QRect area = m_widget->rect();
        QRect target;
        if (!frame.isNull()) {
            target = QRect(QPoint(0, 0), frame.size().scaled(area.size(), Qt::KeepAspectRatio));
            target.moveCenter(area.center());
        }
        // A frame's repaint covers only the picture where the last paint put it; when the
        // picture moved or went, the rest of the window is painted again as well.
        if ((target != m_picture || area != m_area) && !QRegion(area).subtracted(region).isEmpty())
            m_widget->update();
        m_picture = target;
        m_area = area;
        // Black only around the picture, and only where this paint reaches.
        for (const QRect &bar : QRegion(area).subtracted(target).intersected(region))
            painter.fillRect(bar, Qt::black);
        if (frame.isNull())
            return true;
        if (target.size() == frame.size()) {
            painter.drawImage(target.topLeft(), frame);
        } else {
            // While frames keep coming each shows for a moment and the plain scaling is a
            // fraction of the cost; a picture that stays (paused, the window resized) is
            // painted again, scaled smoothly, once no new frame came for a moment.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, !newFrame);
            if (newFrame) {
                m_sinceFrame.start();
                if (!m_settled.isActive())
                    m_settled.start(kSettleMs);
            }
            painter.drawImage(target, frame);
        }
        return true;
    }

private:
    // Planar frames are scaled to the window's current size before they reach it.
    void shareViewSize()
    {
        const QSize size = m_widget->size();
        m_surface->m_impl->viewSize.store(std::uint64_t(std::max(size.width(), 0)) << 32
                                              | std::uint64_t(std::max(size.height(), 0)),
                                          std::memory_order_relaxed);
    }

    // A new frame changes the picture only: the window's bars stay as they are. The picture is
    // painted and sent to the screen at once, rather than through a posted update request,
    // which would cost each frame another pass of the event loop.
    void repaintForFrame()
    {
        if (!m_widget)
            return;
        if (!m_picture.isEmpty() && m_area == m_widget->rect())
            m_widget->repaint(m_picture);
        else
            m_widget->update();
    }

    // Paints the picture smoothly once no frame came for a while. The timer is not restarted
    // for each frame (a toolkit timer set up 30 times a second); it looks again when it fires.
    void settle()
    {
        const qint64 nSinceMs = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : kSettleMs;
        if (nSinceMs < kSettleMs)
            m_settled.start(int(kSettleMs - nSinceMs));
        else if (m_widget)
            m_widget->update(m_picture);
    }

    QPointer<QWidget> m_widget;
    std::shared_ptr<CVideoSurface> m_surface;
    QSocketNotifier *m_notifier = nullptr;
    ShownFrame m_shown;
    QRect m_picture;            // where the last paint put the picture; empty without one
    QRect m_area;               // the window's rectangle at the last paint
    QElapsedTimer m_sinceFrame; // since the latest new frame was painted scaled
    QTimer m_settled;           // repaints the latest frame smoothly once frames stopped coming
};

void CVideoSurface::Impl::requestRepaintLocked()
{
    // The painter closes the descriptor only after taking it away under this lock.
    if (wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wakeFd, &one, sizeof one);
}

std::shared_ptr<CVideoSurface> AfxGetVideoSurface(HWND hWnd)
{
    QWidget *widget = afx::ClientWidget(hWnd);
    if (!widget)
        return nullptr;
    if (auto *painter = dynamic_cast<VideoSurfacePainter *>(
            widget->findChild<QObject *>(kPainterName, Qt::FindDirectChildrenOnly)))
        return painter->surface();
    auto surface = std::make_shared<CVideoSurface>();
    new VideoSurfacePainter(widget, surface);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->update();
    return surface;
}

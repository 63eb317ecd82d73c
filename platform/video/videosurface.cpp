#include "platform/video/videosurface.h"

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

namespace {

// Larger frames are refused rather than allocated (8K UHD fits).
constexpr unsigned kMaxSide = 8192;

const char *const kPainterName = "quill_video_surface";

// How long after the latest frame the picture counts as still, in milliseconds.
constexpr int kSettleMs = 250;

} // namespace

struct ShownFrame;

// The decoder writes into the back buffer between LockFrame and PresentFrame without holding
// the lock; PresentFrame swaps it with the front buffer under the lock, and the window takes a
// new front buffer in exchange for the one it painted before, also under the lock. So the two
// threads never touch the same buffer at once, and no frame is copied on its way.
struct CVideoSurface::Impl
{
    mutable std::mutex mutex;
    std::vector<std::uint32_t> back;
    std::vector<std::uint32_t> front;
    unsigned width = 0; // size of the configured frames
    unsigned height = 0;
    unsigned pitchPixels = 0; // row length of both buffers, in pixels
    bool hasFrame = false;    // the front buffer holds a presented frame
    std::uint64_t frames = 0;
    // Wakes the window's painter on the user-interface thread; -1 while there is no painter.
    // A plain descriptor rather than a posted toolkit event, so that the hand-over between
    // the threads is visible to the thread sanitizer too.
    int wakeFd = -1;

    void requestRepaintLocked();
    // Hands over the front buffer when it holds a frame newer than the one in `shown`,
    // taking that buffer in exchange (remade when its size is not the frames' size); true when
    // it did.
    bool takeFrontLocked(ShownFrame &shown);
};

CVideoSurface::CVideoSurface() : m_impl(std::make_unique<Impl>())
{}

CVideoSurface::~CVideoSurface() = default;

BOOL CVideoSurface::Configure(unsigned nWidth, unsigned nHeight, unsigned &nPitch, unsigned &nLines)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->hasFrame = false;
    m_impl->back.clear();
    m_impl->front.clear();
    m_impl->width = m_impl->height = m_impl->pitchPixels = 0;
    nPitch = nLines = 0;
    if (nWidth == 0 || nHeight == 0 || nWidth > kMaxSide || nHeight > kMaxSide)
        return FALSE;
    // Rows aligned to 32 bytes and a few spare rows: decoders may write whole aligned blocks.
    const unsigned pitchPixels = (nWidth + 7) / 8 * 8;
    const unsigned lines = (nHeight + 15) / 16 * 16;
    m_impl->back.assign(size_t(pitchPixels) * lines, 0);
    m_impl->front.assign(size_t(pitchPixels) * lines, 0);
    m_impl->width = nWidth;
    m_impl->height = nHeight;
    m_impl->pitchPixels = pitchPixels;
    nPitch = pitchPixels * 4;
    nLines = lines;
    return TRUE;
}

void *CVideoSurface::LockFrame()
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->back.empty() ? nullptr : m_impl->back.data();
}

void CVideoSurface::PresentFrame()
{
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->back.empty())
        return;
    std::swap(m_impl->back, m_impl->front);
    m_impl->hasFrame = true;
    ++m_impl->frames;
    m_impl->requestRepaintLocked();
}

void CVideoSurface::Reset()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->back.clear();
    m_impl->front.clear();
    m_impl->width = m_impl->height = m_impl->pitchPixels = 0;
    m_impl->hasFrame = false;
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
    nWidth = m_impl->hasFrame ? m_impl->width : 0;
    nHeight = m_impl->hasFrame ? m_impl->height : 0;
    return m_impl->hasFrame;
}

// The frame a window paints, with the buffer it is painted from.
struct ShownFrame
{
    std::vector<std::uint32_t> pixels;
    std::uint64_t number = 0; // the surface's frame count when it was taken
    QImage image;             // over pixels; null while there is no frame
};

bool CVideoSurface::Impl::takeFrontLocked(ShownFrame &shown)
{
    if (!hasFrame) {
        shown.image = QImage();
        return false;
    }
    if (shown.number == frames && !shown.image.isNull())
        return false;
    if (shown.pixels.size() != front.size())
        shown.pixels.assign(front.size(), 0);
    std::swap(shown.pixels, front);
    shown.number = frames;
    // The format wants an opaque top byte; decoders may leave it undefined. Rows are whole
    // blocks of eight pixels, which the compiler turns into a few vector operations.
    std::uint32_t *pixel = shown.pixels.data();
    const size_t count = size_t(pitchPixels) * height;
    for (size_t i = 0; i < count; i += 8)
        for (size_t k = 0; k < 8; ++k)
            pixel[i + k] |= 0xFF000000u;
    shown.image = QImage(reinterpret_cast<const uchar *>(shown.pixels.data()), int(width),
                         int(height), qsizetype(pitchPixels) * 4, QImage::Format_RGB32);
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
    // A new frame changes the picture only: the window's bars stay as they are.
    void repaintForFrame()
    {
        if (!m_widget)
            return;
        if (!m_picture.isEmpty() && m_area == m_widget->rect())
            m_widget->update(m_picture);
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

#pragma once

#include "platform/core/NotificationCenter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace gfx {

// The memory that animated images may fill with decoded frames beyond the frame each one stands
// on, shared by every image made with it; the process's one is shared().
//
// Plans. An image that starts being shown asks for a plan: all its frames when together they fit a
// small share of the budget (a sticker then loops without decoding again), otherwise a short
// window ahead of the frame on screen, and fewer, down to the one frame, when the budget has no
// room left. First come, first served: the budget bounds the sum, not who gets it. The plan is
// given back when no view shows the image any more. A memory warning takes every plan back at
// once: each image drops to the frame it stands on and keeps to it until it is shown anew.
//
// Pool. Frame buffers that images let go of wait in a pool for the next frame of the same size,
// within what the plans leave free of the budget. A frame made in a reused buffer costs no fresh
// memory, and fresh memory (its page faults and zeroing) costs more than decoding a small frame.
//
// Plans are made and given back on the main thread; buffers come back from wherever the last
// reference to a frame goes, so the pool has a lock. Hold a budget by std::shared_ptr: frames
// find their way back to its pool through it.
class FrameBudget : public std::enable_shared_from_this<FrameBudget> {
public:
    using Buffer = std::vector<std::uint32_t>;

    // An image under a plan, told to drop to one frame when memory runs short.
    class Holder {
    public:
        virtual void dropToOneFrame() = 0;

    protected:
        ~Holder() = default;
    };

    static constexpr std::size_t kDefaultMegabytes = 32;
    // Beyond this the setting is taken for a mistake.
    static constexpr std::size_t kMaximumMegabytes = 4096;
    // An image whose frames fit this fraction of the budget keeps them all.
    static constexpr std::size_t kAllFramesShare = 8;
    // The frame on screen and the next one, decoded ahead of it, for an image that predraws.
    static constexpr std::size_t kWindowFrames = 2;

    explicit FrameBudget(std::size_t bytes);
    ~FrameBudget();
    FrameBudget(const FrameBudget&) = delete;
    FrameBudget& operator=(const FrameBudget&) = delete;

    // The process's budget, made on first use with configuredBytes().
    static const std::shared_ptr<FrameBudget>& shared();
    // The setting "FrameBudgetMegabytes" (a whole number of megabytes, 0 to kMaximumMegabytes), or
    // kDefaultMegabytes when it is absent or unusable (which is logged).
    static std::size_t configuredBytes();

    std::size_t bytes() const { return m_bytes; }
    // What the plans hold now, and the buffers waiting in the pool.
    std::size_t plannedBytes() const;
    std::size_t pooledBytes() const;

    // How many frames the holder may keep while shown: between 1 and frameCount, and at most
    // `asked` when it asks for a number (0: none asked for). `window` is the most it keeps of a
    // GIF too large to keep whole (kWindowFrames when it decodes ahead, else 1). Frames beyond the
    // first count against the budget until release().
    std::size_t plan(Holder& holder, std::size_t frameCount, std::size_t frameBytes, std::size_t asked,
                     std::size_t window);
    void release(Holder& holder);

    // A buffer for `pixels` pixels, its capacity at least that (reused when the pool has one).
    Buffer takeBuffer(std::size_t pixels);
    // Into the pool when the budget has room for it; otherwise freed.
    void giveBack(Buffer buffer);
    // Frame pixels in a buffer that goes back to this budget's pool when the last image holding
    // it goes.
    std::shared_ptr<const Buffer> share(Buffer buffer);

    // What a memory warning does: every plan back, the pool emptied.
    void dropToOneFrame();

private:
    // With the lock held: frees pooled buffers until the pool fits beside the plans.
    void trimPoolLocked();

    const std::size_t m_bytes;
    mutable std::mutex m_mutex;
    std::size_t m_planned = 0;
    std::map<Holder*, std::size_t> m_plans;            // planned bytes per holder
    std::map<std::size_t, std::vector<Buffer>> m_pool; // by pixel count
    std::size_t m_pooled = 0;
    core::NotificationCenter::Token m_memoryWarning = 0;
};

} // namespace gfx

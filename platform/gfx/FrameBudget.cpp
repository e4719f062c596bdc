/*
 * Keeps plans and pooled frame buffers within one byte budget under one mutex. plan() records a
 * holder's bytes beyond its first frame in m_plans and m_planned, then trims the pool so both
 * still fit; release() takes one plan back. Buffers leave by takeBuffer() and return by
 * giveBack(), directly or through share()'s deleter, and wait in m_pool by pixel count.
 */
#include "platform/gfx/FrameBudget.h"

#include "platform/core/Log.h"
#include "platform/core/MemoryWarning.h"
#include "platform/core/Settings.h"

#include <algorithm>

namespace gfx {

namespace {

constexpr std::size_t megabyte = std::size_t{1} << 20;

} // namespace

// Negative, non-integer or too large values give the default and a log line; 0 is accepted and
// leaves every image at one frame, since plan() then finds no room.
std::size_t FrameBudget::configuredBytes() {
    auto setting = core::Settings::value("FrameBudgetMegabytes");
    if (!setting)
        return FrameBudget::kDefaultMegabytes * megabyte;
    auto megabytes = setting->type() == core::Value::Type::Integer ? setting->asInteger() : std::nullopt;
    if (!megabytes || *megabytes < 0 || std::size_t(*megabytes) > FrameBudget::kMaximumMegabytes) {
        core::log("frames: the setting FrameBudgetMegabytes is not a whole number of megabytes from 0 to " +
                  std::to_string(FrameBudget::kMaximumMegabytes) + "; " +
                  std::to_string(FrameBudget::kDefaultMegabytes) + " used");
        return FrameBudget::kDefaultMegabytes * megabyte;
    }
    return std::size_t(*megabytes) * megabyte;
}

FrameBudget::FrameBudget(std::size_t bytes) : m_bytes(bytes) {
    m_memoryWarning = core::NotificationCenter::defaultCenter().addObserver(
        core::MemoryWarningNotification, nullptr, [this](const core::Notification&) { dropToOneFrame(); });
}

FrameBudget::~FrameBudget() {
    core::NotificationCenter::defaultCenter().removeObserver(m_memoryWarning);
}

const std::shared_ptr<FrameBudget>& FrameBudget::shared() {
    static const auto budget = std::make_shared<FrameBudget>(configuredBytes());
    return budget;
}

std::size_t FrameBudget::plannedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_planned;
}

std::size_t FrameBudget::pooledBytes() const {
    std::lock_guard lock(m_mutex);
    return m_pooled;
}

std::size_t FrameBudget::plan(Holder& holder, std::size_t frameCount, std::size_t frameBytes,
                              std::size_t asked, std::size_t window) {
    // Any earlier plan of this holder goes back first, so planning again replaces it rather than
    // adding to it.
    release(holder);
    if (frameCount <= 1 || frameBytes == 0)
        return 1;
    window = std::clamp<std::size_t>(window, 1, frameCount);
    std::size_t want = window;
    // Example: with a 32 MiB budget and 40,000-byte frames, 4 MiB / 40,000 = 104, so a GIF of up
    // to 104 frames that asks for none wants them all; a longer one wants only its window.
    if (asked > 0)
        want = std::min(asked, frameCount);
    else if (frameCount <= m_bytes / kAllFramesShare / frameBytes)
        want = frameCount;

    std::lock_guard lock(m_mutex);
    std::size_t room = m_bytes > m_planned ? (m_bytes - m_planned) / frameBytes : 0;
    std::size_t extra = want - 1;
    // A wish that does not fit falls back to the window, cut to the room: want 10, window 2 and
    // room 3 give extra 1, a plan of 2 frames; room 0 gives 1 frame and records nothing.
    if (extra > room)
        extra = std::min(std::min(window, want) - 1, room);
    if (extra == 0)
        return 1;
    m_plans[&holder] = extra * frameBytes;
    m_planned += extra * frameBytes;
    trimPoolLocked();
    return 1 + extra;
}

void FrameBudget::release(Holder& holder) {
    std::lock_guard lock(m_mutex);
    auto it = m_plans.find(&holder);
    if (it == m_plans.end())
        return;
    m_planned -= it->second;
    m_plans.erase(it);
}

void FrameBudget::trimPoolLocked() {
    // The largest buffers first: fewer to free for the same room.
    while (m_pooled > 0 && m_planned + m_pooled > m_bytes) {
        // The map is ordered by pixel count, so its last entry holds the largest buffers; one
        // buffer is freed per pass.
        auto largest = std::prev(m_pool.end());
        m_pooled -= largest->first * sizeof(std::uint32_t);
        largest->second.pop_back();
        if (largest->second.empty())
            m_pool.erase(largest);
    }
}

FrameBudget::Buffer FrameBudget::takeBuffer(std::size_t pixels) {
    {
        std::lock_guard lock(m_mutex);
        auto it = m_pool.find(pixels);
        if (it != m_pool.end()) {
            Buffer buffer = std::move(it->second.back());
            it->second.pop_back();
            if (it->second.empty())
                m_pool.erase(it);
            m_pooled -= pixels * sizeof(std::uint32_t);
            return buffer;
        }
    }
    Buffer buffer;
    buffer.reserve(pixels);
    return buffer;
}

void FrameBudget::giveBack(Buffer buffer) {
    std::size_t pixels = buffer.size();
    // Only buffers whose size equals their capacity are pooled, so takeBuffer() hands out one
    // already sized to the pixel count it is filed under.
    if (pixels == 0 || buffer.capacity() != pixels)
        return;
    std::lock_guard lock(m_mutex);
    std::size_t bytes = pixels * sizeof(std::uint32_t);
    if (m_planned + m_pooled + bytes > m_bytes)
        return;
    m_pool[pixels].push_back(std::move(buffer));
    m_pooled += bytes;
}

std::shared_ptr<const FrameBudget::Buffer> FrameBudget::share(Buffer buffer) {
    // Through a weak reference, frames may outlive the budget and are then just freed; a budget
    // not owned by a shared_ptr gives an empty one, so its frames never reach the pool.
    std::weak_ptr<FrameBudget> weak = weak_from_this();
    return std::shared_ptr<const Buffer>(new Buffer(std::move(buffer)), [weak](const Buffer* pixels) {
        // Made without const, so taking the pixels back is sound.
        auto* own = const_cast<Buffer*>(pixels);
        if (auto budget = weak.lock())
            budget->giveBack(std::move(*own));
        delete own;
    });
}

void FrameBudget::dropToOneFrame() {
    // Holders are called with the lock let go, since they call back into this budget through
    // release(), and a std::mutex cannot be locked twice by one thread.
    std::vector<Holder*> holders;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [holder, bytes] : m_plans)
            holders.push_back(holder);
    }
    for (Holder* holder : holders) {
        bool planned = false;
        {
            std::lock_guard lock(m_mutex);
            planned = m_plans.count(holder) != 0;
        }
        // Each one gives its plan back itself, and may have done so through another's.
        if (planned)
            holder->dropToOneFrame();
    }
    // Last, for the frames the holders have just let go of come back to it.
    std::map<std::size_t, std::vector<Buffer>> pool;
    {
        std::lock_guard lock(m_mutex);
        // The swapped-out buffers are freed when the local map goes at the end of the function,
        // after the lock is let go.
        pool.swap(m_pool);
        m_pooled = 0;
    }
}

} // namespace gfx

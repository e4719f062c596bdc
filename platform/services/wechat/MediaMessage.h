#pragma once

#include "platform/core/Data.h"
#include "platform/gfx/Image.h"
#include "platform/services/wechat/AppExtendObject.h"
#include "platform/services/wechat/EmoticonObject.h"
#include "platform/services/wechat/ImageObject.h"
#include "platform/services/wechat/MusicObject.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace wechat {

// A rich message: title, description, a small thumbnail (encoded bytes, or an image for music)
// and the media object that carries the content. Also what WeChat hands the app when it asks it
// to show a message.
class MediaMessage {
public:
    using MediaObject =
        std::variant<std::monostate, ImageObject, EmoticonObject, AppExtendObject, MusicObject>;

    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }
    const std::optional<std::string>& description() const { return m_description; }
    void setDescription(std::optional<std::string> description) { m_description = std::move(description); }
    const std::optional<core::Data>& thumbData() const { return m_thumbData; }
    void setThumbData(std::optional<core::Data> data) { m_thumbData = std::move(data); }
    const std::shared_ptr<gfx::Image>& thumbImage() const { return m_thumbImage; }
    void setThumbImage(std::shared_ptr<gfx::Image> image) { m_thumbImage = std::move(image); }
    const MediaObject& mediaObject() const { return m_mediaObject; }
    void setMediaObject(MediaObject object) { m_mediaObject = std::move(object); }

    bool operator==(const MediaMessage&) const = default;

private:
    std::optional<std::string> m_title;
    std::optional<std::string> m_description;
    std::optional<core::Data> m_thumbData;
    std::shared_ptr<gfx::Image> m_thumbImage;
    MediaObject m_mediaObject;
};

} // namespace wechat

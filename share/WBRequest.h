#pragma once

#include "platform/core/Data.h"
#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "platform/gfx/Image.h"
#include "platform/services/net/URLConnection.h"
#include "platform/services/net/URLConnectionDelegate.h"
#include "share/WBRequestDelegate.h"
#include "share/WBRequestType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How a POST carries its parameters; every value but Form and Multipart sends no body.
using WBRequestPostDataType = std::int32_t;
inline constexpr WBRequestPostDataType WBRequestPostDataTypeNone = 0;
inline constexpr WBRequestPostDataType WBRequestPostDataTypeForm = 1;
inline constexpr WBRequestPostDataType WBRequestPostDataTypeMultipart = 2;

// The share library's HTTP request record. The QQ engine uses a fresh one as a label on each
// result it reports (only wbRequesetType is set then); beyond that it is a general request: it
// builds the URL and the form or multipart body, runs the request on the platform's URL
// connection, collects the response, parses it as JSON or as key=value text, turns server error
// codes into errors and reports to its delegate on the main run loop.
//
// A record is owned through a std::shared_ptr (the factories and std::make_shared make it so);
// while its connection runs it keeps itself alive, so a caller may let go of it after connect().
class WBRequest : public net::URLConnectionDelegate, public std::enable_shared_from_this<WBRequest> {
public:
    // Parameter values are Values (strings are what forms carry; data become file parts) or
    // images (sent as PNG file parts).
    using Param = std::variant<core::Value, std::shared_ptr<gfx::Image>>;
    using Params = std::map<std::string, Param>;
    using HeaderFields = std::map<std::string, std::string>;

    static constexpr const char* multipartBoundary = "293iosfksdfkiowjksdf31jsiuwq003s02dsaffafass3qw";
    static constexpr double defaultTimeoutInterval = 180;

    WBRequest();
    // Cancels a running connection; the delegate hears nothing.
    ~WBRequest() override;
    WBRequest(const WBRequest&) = delete;
    WBRequest& operator=(const WBRequest&) = delete;

    // The URL-encoded form text of the dictionary's string values, "key=value" joined by "&";
    // keys go as they are, values escaped.
    static std::string stringFromDictionary(const Params& dictionary);
    // Every byte but ASCII letters, digits and - _ . ~ written as %XX.
    static std::string getURLEncodedString(std::string_view string);
    static void appendUTF8Body_dataString(std::vector<std::uint8_t>& body, std::string_view dataString);
    static std::shared_ptr<WBRequest> requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
        std::optional<std::string> url, std::optional<std::string> httpMethod, Params params,
        WBRequestPostDataType postDataType, HeaderFields httpHeaderFields,
        std::weak_ptr<WBRequestDelegate> delegate);
    // As above, with "access_token" = the token added to the parameters.
    static std::shared_ptr<WBRequest>
    requestWithAccessToken_url_httpMethod_params_postDataType_httpHeaderFields_delegate(
        std::string accessToken, std::optional<std::string> url, std::optional<std::string> httpMethod,
        Params params, WBRequestPostDataType postDataType, HeaderFields httpHeaderFields,
        std::weak_ptr<WBRequestDelegate> delegate);
    // The value of the first "name=" in the URL when it starts the URL or follows "?", "&" or "#",
    // up to the next "&", percent-escapes decoded; none otherwise or when they do not decode.
    static std::optional<std::string> getParamValueFromUrl_paramName(std::string_view url,
                                                                     std::string_view paramName);
    // For "GET" the base URL, "&" or "?" (by whether it has a query already) and the form text;
    // any other method gets the base URL unchanged.
    static std::string serializeURL_params_httpMethod(std::string_view url, const Params& params,
                                                      const std::optional<std::string>& httpMethod);

    // Starts the request (stopping one still running first).
    void connect();
    // Stops the request silently.
    void disconnect();
    bool isLoading() const { return m_connection != nullptr; }
    core::Data postBody() const;
    void handleResponseData(const core::Data& data);
    // The parsed response; an error, when one is asked for, in *error.
    std::optional<core::Value> parseJSONData_error(const core::Data& data, std::optional<core::Error>* error);
    // The key=value text as a dictionary; none when a piece is not exactly "key=value".
    std::optional<core::Value::Dictionary> parseTheBackString(std::string_view string);
    core::Error errorWithCode_userInfo(std::int64_t code, core::Value userInfo) const;
    void failedWithError(const core::Error& error);

    void connection_didReceiveResponse(net::URLConnection& connection,
                                       const net::URLResponse& response) override;
    void connection_didReceiveData(net::URLConnection& connection, const core::Data& data) override;
    std::optional<net::CachedURLResponse>
    connection_willCacheResponse(net::URLConnection& connection,
                                 const net::CachedURLResponse& proposed) override;
    void connectionDidFinishLoading(net::URLConnection& connection) override;
    void connection_didFailWithError(net::URLConnection& connection, const core::Error& error) override;

    const std::optional<std::string>& url() const { return m_url; }
    void setUrl(std::optional<std::string> url) { m_url = std::move(url); }
    const std::optional<std::string>& httpMethod() const { return m_httpMethod; }
    void setHttpMethod(std::optional<std::string> method) { m_httpMethod = std::move(method); }
    const Params& params() const { return m_params; }
    void setParams(Params params) { m_params = std::move(params); }
    WBRequestPostDataType postDataType() const { return m_postDataType; }
    void setPostDataType(WBRequestPostDataType type) { m_postDataType = type; }
    const HeaderFields& httpHeaderFields() const { return m_httpHeaderFields; }
    void setHttpHeaderFields(HeaderFields fields) { m_httpHeaderFields = std::move(fields); }
    const std::weak_ptr<WBRequestDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<WBRequestDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isJSONParse() const { return m_isJSONParse; }
    void setIsJSONParse(bool isJSONParse) { m_isJSONParse = isJSONParse; }
    WBRequestType wbRequesetType() const { return m_wbRequestType; }
    void setWbRequesetType(WBRequestType type) { m_wbRequestType = type; }
    // How long the server may take; 180 seconds unless set.
    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }

private:
    // Drops the buffer and the connection (cancelled) and lets go of the self-reference.
    void finishLoading();

    std::optional<std::string> m_url;
    std::optional<std::string> m_httpMethod;
    Params m_params;
    WBRequestPostDataType m_postDataType = WBRequestPostDataTypeNone;
    HeaderFields m_httpHeaderFields;
    std::shared_ptr<net::URLConnection> m_connection;
    std::vector<std::uint8_t> m_responseData;
    std::weak_ptr<WBRequestDelegate> m_delegate;
    bool m_isJSONParse = false;
    WBRequestType m_wbRequestType = WBRequestTypeShare;
    double m_timeoutInterval = defaultTimeoutInterval;
    // Held while the connection runs.
    std::shared_ptr<WBRequest> m_selfWhileLoading;
};

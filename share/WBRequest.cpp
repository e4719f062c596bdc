/*
 * Creates requests, runs each over a URL connection and turns the connection's callbacks into the
 * delegate's optional callbacks, skipping any that are unset. connect keeps a strong reference to
 * the request in m_selfWhileLoading so it outlives its caller's handles while loading.
 * finishLoading is the single teardown that drops that reference, empties the buffer and cancels
 * the connection; disconnect, a repeated connect, success and failure all pass through it. Bytes
 * gather between the response and the finish, then handleResponseData parses them.
 */
#include "share/WBRequest.h"

#include "share/ShareNotice.h"

WBRequest::WBRequest() = default;

// Stops a connection that is still running when the request is destroyed.
WBRequest::~WBRequest() {
    if (m_connection)
        m_connection->cancel();
}

std::shared_ptr<WBRequest> WBRequest::requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
    std::optional<std::string> url, std::optional<std::string> httpMethod, Params params,
    WBRequestPostDataType postDataType, HeaderFields httpHeaderFields,
    std::weak_ptr<WBRequestDelegate> delegate) {
    // Must be owned by a shared pointer: connect locks weak_from_this both for the self-reference
    // and as the connection's delegate.
    auto request = std::make_shared<WBRequest>();
    request->m_url = std::move(url);
    request->m_httpMethod = std::move(httpMethod);
    request->m_params = std::move(params);
    request->m_postDataType = postDataType;
    request->m_httpHeaderFields = std::move(httpHeaderFields);
    request->m_delegate = std::move(delegate);
    request->m_isJSONParse = true;
    return request;
}

std::shared_ptr<WBRequest>
WBRequest::requestWithAccessToken_url_httpMethod_params_postDataType_httpHeaderFields_delegate(
    std::string accessToken, std::optional<std::string> url, std::optional<std::string> httpMethod,
    Params params, WBRequestPostDataType postDataType, HeaderFields httpHeaderFields,
    std::weak_ptr<WBRequestDelegate> delegate) {
    // Overwrites any access_token already in the parameters.
    params["access_token"] = core::Value(std::move(accessToken));
    return requestWithURL_httpMethod_params_postDataType_httpHeaderFields_delegate(
        std::move(url), std::move(httpMethod), std::move(params), postDataType, std::move(httpHeaderFields),
        std::move(delegate));
}

void WBRequest::connect() {
    // A request runs one connection at a time; connecting again tears the earlier one down first.
    if (m_connection)
        finishLoading();
    std::string url = serializeURL_params_httpMethod(m_url.value_or(""), m_params, m_httpMethod);
    net::URLRequest request(url, net::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, m_timeoutInterval);
    request.setHTTPMethod(m_httpMethod.value_or("GET"));
    // Only a method of exactly "POST" gets a body; a form POST gets no Content-Type from here.
    if (m_httpMethod == "POST") {
        if (m_postDataType == WBRequestPostDataTypeMultipart)
            request.setValue_forHTTPHeaderField(
                std::string("multipart/form-data; boundary=") + multipartBoundary, "Content-Type");
        request.setHTTPBody(postBody());
    }
    // The caller's fields win, the multipart Content-Type included. A field with a line break is
    // refused by the request and not sent.
    for (auto& [name, value] : m_httpHeaderFields)
        request.setValue_forHTTPHeaderField(value, name);
    // Lives until finishLoading; without it, a caller that drops its handle would free the request
    // mid-load.
    m_selfWhileLoading = weak_from_this().lock();
    m_connection = net::URLConnection::connectionWithRequest(request, weak_from_this());
}

void WBRequest::disconnect() {
    finishLoading();
}

void WBRequest::finishLoading() {
    // The self-reference may be the last one: let it go only when this call returns.
    auto keepAlive = std::move(m_selfWhileLoading);
    // shrink_to_fit gives back the buffer's memory, not just its contents.
    m_responseData.clear();
    m_responseData.shrink_to_fit();
    if (m_connection) {
        m_connection->cancel();
        m_connection.reset();
    }
}

core::Error WBRequest::errorWithCode_userInfo(std::int64_t code, core::Value userInfo) const {
    return core::Error(ShareNotice::errorDomain, code, std::move(userInfo));
}

void WBRequest::failedWithError(const core::Error& error) {
    auto delegate = m_delegate.lock();
    if (delegate && delegate->onRequest_didFailWithError)
        delegate->onRequest_didFailWithError(*this, error);
}

void WBRequest::connection_didReceiveResponse(net::URLConnection&, const net::URLResponse& response) {
    // Each new response restarts the buffer, so only bytes after the last response are parsed.
    m_responseData.clear();
    auto delegate = m_delegate.lock();
    if (delegate && delegate->onRequest_didReceiveResponse)
        delegate->onRequest_didReceiveResponse(*this, response);
}

void WBRequest::connection_didReceiveData(net::URLConnection&, const core::Data& data) {
    m_responseData.insert(m_responseData.end(), data.begin(), data.end());
}

std::optional<net::CachedURLResponse> WBRequest::connection_willCacheResponse(net::URLConnection&,
                                                                              const net::CachedURLResponse&) {
    // Declines caching, in line with the cache policy that connect sets.
    return std::nullopt;
}

void WBRequest::connectionDidFinishLoading(net::URLConnection&) {
    // The local copy keeps the request alive through the delegate calls after finishLoading drops
    // the self-reference.
    auto keepAlive = m_selfWhileLoading;
    core::Data data(std::move(m_responseData));
    // Idle before the delegate hears, so that it may connect again from its callback.
    finishLoading();
    handleResponseData(data);
}

void WBRequest::connection_didFailWithError(net::URLConnection&, const core::Error& error) {
    auto keepAlive = m_selfWhileLoading;
    finishLoading();
    failedWithError(error);
}

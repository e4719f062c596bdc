/*
 * Renders an ApiResponse as text: both codes always, and the error message and JSON answer only
 * when set, through core::Value's description.
 */
#include "platform/services/qq/ApiResponse.h"

namespace qq {

std::string ApiResponse::description() const {
    core::Value::Dictionary fields{{"retCode", retCode}, {"detailRetCode", detailRetCode}};
    if (errorMessage)
        fields["errorMessage"] = *errorMessage;
    if (!jsonResponse.isNull())
        fields["jsonResponse"] = jsonResponse;
    return "<ApiResponse> " + core::Value(std::move(fields)).description();
}

} // namespace qq

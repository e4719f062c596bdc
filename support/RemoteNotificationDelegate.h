#pragma once

#include "platform/core/Value.h"

// Receives a remote notification's payload. The payload travels as a Value (a dictionary, or null
// for none) rather than as a Dictionary: OrrinAppSupport adopts this interface and also has a class
// operation of the same name taking a Dictionary, and C++ lets a static and a virtual member share
// a name only when their parameters differ.
class RemoteNotificationDelegate {
public:
    virtual ~RemoteNotificationDelegate() = default;
    virtual void didReceiveRemoteNotification(const core::Value& payload) = 0;
};

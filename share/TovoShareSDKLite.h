#pragma once

// Carries the share library's name; it has no fields and no operations.
class TovoShareSDKLite {};

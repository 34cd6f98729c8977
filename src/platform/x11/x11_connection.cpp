#include "platform/x11/x11_connection.h"

namespace tunzo {

DisplayConnection OpenDisplayConnection() { return DisplayConnection(XOpenDisplay(nullptr)); }

}  // namespace tunzo

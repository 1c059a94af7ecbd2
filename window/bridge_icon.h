#pragma once

#include <QIcon>

namespace talvor {

// 32 x 32: a cut line with a bridge gap in its middle.
QIcon bridgeIcon();

}  // namespace talvor

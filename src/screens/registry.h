#pragma once
// Which register screens are written, by their hand-off name. Each family of
// registers adds its screens to the list in registry.cpp.
#include <QString>

#include <functional>

class QWidget;

namespace qpx::screens {

using Fabrica = std::function<QWidget*()>;
// An empty function when the screen is not written yet.
Fabrica fabricaDe(const QString& programa);

} // namespace qpx::screens

#include "screens/registry.h"

#include <QHash>

namespace qpx::screens {

Fabrica fabricaDe(const QString& programa)
{
    static const QHash<QString, Fabrica> fabricas = {
        // Each family of registers adds its screens here.
    };
    return fabricas.value(programa);
}

} // namespace qpx::screens

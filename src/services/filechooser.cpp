/*
 * Holds one process-wide pointer to the installed chooser and falls back to a silent one while
 * that pointer is null.
 */
#include "services/filechooser.h"

namespace qpx {
namespace {
class SilentChooser final : public FileChooser
{
  public:
    QString saveFileName(const SaveFileQuestion&) override { return {}; }
};
SilentChooser g_silent;
FileChooser* g_current = nullptr;
} // namespace

FileChooser& fileChooser()
{
    return g_current ? *g_current : g_silent;
}

void setFileChooser(FileChooser* chooser)
{
    g_current = chooser;
}

} // namespace qpx

#pragma once
// The file chooser of the desktop: the toolkit's save dialog, in Portuguese
// with the rest of the toolkit's texts, over the active window. Installed
// once by main():
//
//   qpx::ui::QtFileChooser chooser;
//   qpx::setFileChooser(&chooser);
#include "services/filechooser.h"

namespace qpx::ui {

class QtFileChooser final : public FileChooser
{
  public:
    QString saveFileName(const SaveFileQuestion& question) override;
};

} // namespace qpx::ui

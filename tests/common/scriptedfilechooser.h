#pragma once
// A file chooser for tests: records each question and answers with the path
// the test chose (empty: the user gave up). Installed for its lifetime.
#include "services/filechooser.h"

#include <QList>

namespace qpx::test {

class ScriptedFileChooser final : public FileChooser
{
  public:
    ScriptedFileChooser() { setFileChooser(this); }
    ~ScriptedFileChooser() override { setFileChooser(nullptr); }

    QString saveFileName(const SaveFileQuestion& question) override
    {
        asked << question;
        return answer;
    }

    QString answer;
    QList<SaveFileQuestion> asked;
};

} // namespace qpx::test

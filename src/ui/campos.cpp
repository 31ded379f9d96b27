/*
 * Sets up three small form controls and what they add to their base classes. NumberField can swap
 * a key event for another before its base sees it; OptionPair ties two radio buttons into one
 * exclusive group, and the buttons themselves hold the choice that chosen and setChosen read and
 * write.
 */
#include "ui/campos.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>

namespace qpx::ui {

NumberField::NumberField(int maxLength, QWidget* parent) : TextField(maxLength, parent)
{
    setSelectAllOnEntry(true);
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    if (m_pointToComma && event->text() == QLatin1String(".")) {
        // Keypads and foreign layouts give a point; amounts here take a comma.
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers(), QStringLiteral(","),
                        event->isAutoRepeat(), ushort(event->count()));
        TextField::keyPressEvent(&comma);
        // The base judged the copy, so its verdict is passed on: Qt offers a key event left
        // unaccepted to the parent widget.
        event->setAccepted(comma.isAccepted());
        return;
    }
    TextField::keyPressEvent(event);
}

FramedLabel::FramedLabel(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

OptionPair::OptionPair(const std::pair<QString, QString>& first,
                       const std::pair<QString, QString>& second, QWidget* parent)
    : QWidget(parent), m_first(new QRadioButton(first.second, this)),
      m_second(new QRadioButton(second.second, this))
{
    m_first->setObjectName(first.first);
    m_second->setObjectName(second.first);
    auto* group = new QButtonGroup(this);
    group->addButton(m_first, 0);
    group->addButton(m_second, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_first);
    layout->addWidget(m_second);
    // Giving focus to the pair puts it on the first button.
    setFocusProxy(m_first);
}

int OptionPair::chosen() const
{
    if (m_first->isChecked()) return 0;
    if (m_second->isChecked()) return 1;
    return -1;
}

void OptionPair::setChosen(int index)
{
    // button() takes every index but 0 for the second button, so other values must be kept out
    // here.
    if (index == 0 || index == 1) {
        button(index)->setChecked(true);
        return;
    }
    // A radio button group does not let its last checked button go by itself.
    auto* group = m_first->group();
    group->setExclusive(false);
    m_first->setChecked(false);
    m_second->setChecked(false);
    // Restored so that the next click again leaves just one button checked.
    group->setExclusive(true);
}

} // namespace qpx::ui

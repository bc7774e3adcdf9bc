/*
 * Helpers shared by the set-up tutorials: one fills the picture and the topic list, and the other
 * shows a topic's message by its combo index.
 */
#include "setup/tutorial_window.h"

#include "ui_common/dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

namespace setup {

void prepareTutorial(QLabel *image, const QString &picture, QComboBox *combo,
                     const QList<TutorialTopic> &topics)
{
    image->setPixmap(QPixmap(picture));
    for (const TutorialTopic &t : topics)
        combo->addItem(t.item);
    combo->setCurrentIndex(-1);
}

void showTutorialTopic(const QList<TutorialTopic> &topics, int index)
{
    // An index of -1, meaning nothing picked, or one past the list shows nothing.
    if (index < 0 || index >= topics.size()) return;
    ui::ShowMessage(topics.at(index).message);
}

} // namespace setup

#include "setup/tutorial_window.h"

#include "ui_common/dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

// The pictures live in a resource of the static core library, which must be registered by hand.
static void registerTutorialPictures()
{
    Q_INIT_RESOURCE(tutorials);
}

namespace setup {

void prepareTutorial(QLabel *image, const QString &picture, QComboBox *combo,
                     const QList<TutorialTopic> &topics)
{
    static const bool registered = (registerTutorialPictures(), true);
    Q_UNUSED(registered);
    image->setPixmap(QPixmap(picture));
    for (const TutorialTopic &t : topics)
        combo->addItem(t.item);
    combo->setCurrentIndex(-1);
}

void showTutorialTopic(const QList<TutorialTopic> &topics, int index)
{
    if (index < 0 || index >= topics.size()) return;
    ui::ShowMessage(topics.at(index).message);
}

} // namespace setup

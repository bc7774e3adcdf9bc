#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QLabel;

// What the two set-up tutorials share: a picture of the step with numbered markers and a list of
// topics, each with the message it shows.
namespace setup {

struct TutorialTopic
{
    QString item;
    QString message;
};

// Puts the picture (a resource path) into the image label and the topics into the combo box, which
// shows its starting text until a topic is picked.
void prepareTutorial(QLabel *image, const QString &picture, QComboBox *combo,
                     const QList<TutorialTopic> &topics);

// The message of the picked position, as a message box.
void showTutorialTopic(const QList<TutorialTopic> &topics, int index);

} // namespace setup

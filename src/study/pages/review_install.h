#pragma once
// Installs the mistakes notebook in the main window: the "Revisão" topic's page and its exam
// command, the welcome topic's line "N revisões para hoje", and the recording of the subject
// exams' and sign games' answers.
#include <QString>

namespace vl {

class TformMain;
struct TNodeData;

inline const QString kReviewTopicId = QStringLiteral("REVI0001");
inline const QString kWelcomeTopicId = QStringLiteral("INTR0001");

bool isReviewTopic(const TNodeData *topic);

// Takes the learner's record from the window's parts (installStudy) and provides the ReviewPage.
void installReview(TformMain &window);

}  // namespace vl

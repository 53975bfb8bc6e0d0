/*
 * Judges an opened file by whether there is a document, which of its sound's two buffer pointers
 * are set, and which messages were shown. Holds compares these with the expected outcome, taking
 * the message text from ExpectedSoundMessage. Only on a mismatch does Describe put the same facts
 * into words, so a test can print the returned string as its failure.
 */
#include "tests/reliability/open_outcome.h"

#include "docview/corvale_doc.h"

namespace reliability {

namespace {

std::string Describe(const CCorvaleDoc* document, const std::vector<std::string>& messages)
{
    std::string text = document ? "a document" : "no document";
    if (document && document->m_pSound)
        text += document->m_pSound->m_pBuffer ? " with a buffer" : " without a buffer";
    if (document && document->m_pSound && document->m_pSound->m_p3DBuffer)
        text += " and a 3D interface";
    text += ", messages:";
    for (const std::string& message : messages)
        text += " \"" + message + "\"";
    return text;
}

bool Holds(Outcome expected, const CCorvaleDoc* document, const std::vector<std::string>& messages)
{
    // Settled first because ExpectedSoundMessage gives an empty text here, which below would mean
    // that no message is allowed. Only the number of messages is checked.
    if (expected == Outcome::FrameworkRefuses)
        return !document && messages.size() == 1;
    if (!document || !document->m_pSound)
        return false;
    const CSoundBuffer& sound = *document->m_pSound;
    const std::string message = ExpectedSoundMessage(expected);
    // An empty text stands for an empty list, not for a list holding one empty string.
    const bool messagesAsExpected = message.empty() ? messages.empty() : messages == std::vector{message};
    switch (expected) {
    case Outcome::Plays: return messagesAsExpected && sound.m_pBuffer && sound.m_p3DBuffer;
    case Outcome::SilentDocument:
    case Outcome::BufferRefused: return messagesAsExpected && !sound.m_pBuffer && !sound.m_p3DBuffer;
    case Outcome::DataMissing: return messagesAsExpected && sound.m_pBuffer && !sound.m_p3DBuffer;
    // Already answered above; listed so that the switch names each outcome.
    case Outcome::FrameworkRefuses: break;
    }
    return false;
}

} // namespace

std::string CheckOpenOutcome(Outcome expected, const CCorvaleDoc* document, const std::vector<std::string>& messages)
{
    return Holds(expected, document, messages) ? std::string() : Describe(document, messages);
}

} // namespace reliability

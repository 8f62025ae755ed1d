/*
 * Registers the event statement's one property, the recipient name, for reflection.
 */
#include "props/effects/send_event_statement.h"

#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CStatementSendEvent, 1.0f) {
    r.String<&Self::m_RecipientName>("Recipient Name");
}

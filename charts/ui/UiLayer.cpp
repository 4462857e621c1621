// Anchor of this subsystem's widget library; its windows and dialogs join as they are built.

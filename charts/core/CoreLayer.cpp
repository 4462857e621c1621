// Anchor of this subsystem's computing library; its classes join as they are built.

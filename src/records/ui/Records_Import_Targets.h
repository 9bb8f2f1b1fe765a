#pragma once
// The sheet import dialog's targets in the records windows: the exclusion
// wizard's numbers ("EX") and the templates window ("TEMP").

// Binds both modes of the sheet import dialog (at start-up).
void Bind_Records_Import_Targets();

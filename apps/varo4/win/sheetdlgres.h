#pragma once
// Hands the tables of the sheet commands' small dialogs (sort, progress, discount, labour
// price, unit palette, dwelling units, mark-up, advance payment, accessory row, cost rate,
// text sizes, symbol group) to the window layer (once).
void RegisterSheetDialogResources();

// The constant frame pieces of the built-in styles, composed once from the
// configured colors.
#pragma once

void BuildStyleTemplates();

/* Seed input of declarations: class, union, enum, multi-word and array types, and preprocessor
   directives. */
Hclass Shape;
union u { int i; float f; } un;
enum color { red, green, blue } paint;
long long big;
unsigned short tiny[4][8];
double matrix[3] = { 1.0, 2.0, 3.0 };
#pragma once
#error stop here
int after_error;
FILE *fp;

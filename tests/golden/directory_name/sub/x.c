/* A single global variable, in_sub, inside a subdirectory. */
int in_sub;

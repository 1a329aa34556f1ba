/* Defines the macro DISK_MAX as 4, with nothing else in the file. */
#define DISK_MAX 4

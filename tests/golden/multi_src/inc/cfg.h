/* Macro CFG_LEVEL and global cfg_flag, in the inc directory's header. */
#define CFG_LEVEL 3
int cfg_flag;

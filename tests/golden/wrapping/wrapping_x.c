/* A single main whose body repeats one call line thirty times, then calls functions whose names
   are twenty, twenty-one and six characters long. */
int counter;

int main(void)
{
    int local_i;
    /* The thirty identical lines that follow put counter, tick and local_i on thirty separate
       lines each. */
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    local_i = counter + tick(local_i);
    /* This name is exactly twenty characters long. */
    twenty_chars_name_ab(local_i);
    /* This name is twenty-one characters long, one more than the name above. */
    twenty_one_chars_name(local_i);
    short1();
    return 0;
}
